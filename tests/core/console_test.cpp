#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Console.h"

namespace melvort {
namespace {

// Renders the split as the console would show it: "|" separates lines.
std::string Split(std::string_view text) {
    std::string out;
    SplitConsoleText(
        text, [&](std::string_view part) { out.append(part); }, [&] { out.push_back('|'); });
    return out;
}

TEST(ConsoleSplit, LineBreaks) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"SHallo\\nWelt", "Hallo|Welt"},
        {"SEins\\n", "Eins|"},
        {"F12,3", "12,3"},
        {"sabc", "abc"},
        {"S", ""},
        {"Xabc", ""},
        {"", ""},
        {"Sa\rb", "a|b"},
        {"Sa\r\nb", "a|b"},
        {"Sa\n\rb", "a|b"},
        {"Sa\nb", "a|b"},
        {"S\\n\\n", "||"},
        // backslash-n is looked for first, even behind an earlier line feed
        {"Sa\nb\\nc", "a\nb|c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.text), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace melvort
