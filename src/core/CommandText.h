#pragma once

#include <string>
#include <string_view>

namespace melvort {

// A command as the device reads it: "#<channel><type><payload>;", such as "#5F12,3;" or
// "#25STest;". Built by appending: g++ 12 warns wrongly of overlapping copies (-Wrestrict)
// where a literal is put in front of a temporary string ("#" + std::to_string(...)).
std::string ChannelCommand(int channel, char type, std::string_view payload);

}  // namespace melvort
