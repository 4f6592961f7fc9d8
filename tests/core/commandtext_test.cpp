/*
 * Checks that ChannelCommand joins '#', the decimal channel, the type, the payload and ';' without
 * padding, also for an empty payload and the extreme int channels.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/CommandText.h"

namespace melvort {
namespace {

TEST(ChannelCommand, FramesChannelTypeAndPayload) {
    const struct {
        int Channel;
        char Type;
        const char* Payload;
        const char* Command;
    } cases[] = {
        {5, 'F', "12,3", "#5F12,3;"},
        {0, 'F', "0", "#0F0;"},
        {999, 'S', "Füllstand", "#999SFüllstand;"},
        {25, 'S', "", "#25S;"},
        {INT_MIN, 'F', "1", "#-2147483648F1;"},
        {INT_MAX, 'F', "1", "#2147483647F1;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChannelCommand(c.Channel, c.Type, c.Payload), c.Command) << c.Command;
    }
    // The long payload must come out whole, which a shorter fixed-size buffer would fail.
    const std::string longText(3000, 'x');
    EXPECT_EQ(ChannelCommand(7, 'S', longText), "#7S" + longText + ";");
}

}  // namespace
}  // namespace melvort
