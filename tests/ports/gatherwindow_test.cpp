#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "ports/GatherWindow.h"

namespace melvort {
namespace {

using std::chrono::microseconds;

// The window shrinks while gathers fill the batch (a fast stream must not wait with a full
// socket buffer) and grows back to the whole window when they do not.
TEST(GatherWindow, HalvesWhileFullAndGrowsBackWhenNot) {
    struct Case {
        const char* name;
        std::vector<bool> full;  // the gathers, in order
        microseconds length;     // the window after them
    };
    const Case cases[] = {
        {"a new window is the longest", {}, TGatherWindow::kLongest},
        {"a slow stream keeps it", {false, false, false}, TGatherWindow::kLongest},
        {"one full batch halves it", {true}, TGatherWindow::kLongest / 2},
        {"full batches halve it down to the shortest",
         {true, true, true, true, true, true, true, true, true},
         TGatherWindow::kShortest},
        {"each batch that is not full doubles it",
         {true, true, true, false},
         TGatherWindow::kLongest / 4},
        {"up to the longest", {true, true, false, false, false}, TGatherWindow::kLongest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGatherWindow window;
        for (bool full : c.full) {
            window.Gathered(full);
        }
        EXPECT_EQ(window.Length(), c.length);
    }
}

}  // namespace
}  // namespace melvort
