/*
 * Formats a channel command into one string whose full length is reserved before the first append.
 */
#include "CommandText.h"

#include <charconv>

namespace melvort {

std::string ChannelCommand(int channel, char type, std::string_view payload) {
    char number[12];  // any int with its sign
    const char* numberEnd = std::to_chars(number, number + sizeof number, channel).ptr;
    std::string command;
    const size_t digits = static_cast<size_t>(numberEnd - number);
    // The 3 counts '#', type and ';': "#25STest;" takes 3 + 2 + 4 = 9.
    command.reserve(3 + digits + payload.size());
    command += '#';
    command.append(number, digits);
    command += type;
    command += payload;
    command += ';';
    return command;
}

}  // namespace melvort
