/*
 * Checks that the caption text is put together exactly from name, unit and input, and that the
 * show flags, not the texts, decide whether there is a caption.
 */
#include <gtest/gtest.h>

#include "instruments/Caption.h"

namespace melvort::testing {
namespace {

struct CaptionCase {
    TCaptionParts Parts;
    const char* Expected;
};

TEST(CaptionText, ComposesNameUnitAndInput) {
    // An empty unit drops its " in " as well, but a shown empty input still leaves " =".
    const CaptionCase cases[] = {
        {{"Druck", "bar", "#5", true, true, true}, "Druck in bar =#5"},
        {{"Druck", "", "#5", true, true, true}, "Druck =#5"},
        {{"Druck", "bar", "", false, false, true}, " ="},
        {{"Druck", "bar", "#5", false, true, false}, " in bar"},
        {{"Druck", "bar", "#5", true, false, false}, "Druck"},
        {{"Druck", "bar", "#5", false, false, false}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaptionText(c.Parts), c.Expected);
    }
}

TEST(CaptionText, HiddenOnlyWhenNothingIsShown) {
    EXPECT_FALSE(HasCaption({"x", "y", "z", false, false, false}));
    EXPECT_TRUE(HasCaption({"", "", "", false, true, false}));
}

}  // namespace
}  // namespace melvort::testing
