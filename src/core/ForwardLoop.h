#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace melvort {

// The output channel of an in/out element when its input reads that same channel, so that
// what it sends comes back to it from a device that returns what it receives; nothing when
// the output goes elsewhere or either input does not compile. Whether the device does
// return it cannot be known here, so this only says that the user made such a loop.
std::optional<int32_t> ForwardLoopChannel(std::string_view inSource, std::string_view outSource);

}  // namespace melvort
