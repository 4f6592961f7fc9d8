// The recorder's hand-over buffer and its line forms.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/RecordBuffer.h"

namespace melvort {
namespace {

// Checks the capped buffer that passes recorded values from an appending thread to a taking one,
// and the text lines made from such values. Append adds entries until the cap is reached; Take
// moves what has gathered into the caller's vector and returns how many were dropped since the
// previous Take. The line functions are tested apart from the buffer.
TEST(RecordBuffer, TakeHandsOverInOrderAndCountsWhatTheCapDropped) {
    TRecordBuffer buffer(3);
    std::vector<TRecEntry> taken;
    for (int i = 0; i < 5; ++i) {
        buffer.Append(i * 10, i);
    }
    // Five appends meet a cap of 3: values 0, 1 and 2 stay, 3 and 4 are dropped, so the oldest
    // survive.
    EXPECT_EQ(buffer.Take(taken), 2u);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[2].Tick, 20);
    EXPECT_EQ(taken[2].Value, 2.0);
    // The count starts again; the taken storage serves the next appends.
    buffer.Append(7, 7);
    EXPECT_EQ(buffer.Take(taken), 0u);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].Value, 7.0);
    // With nothing appended since, Take must still clear the entry left in the vector by the call
    // before.
    EXPECT_EQ(buffer.Take(taken), 0u);
    EXPECT_TRUE(taken.empty());
}

TEST(RecordBuffer, NoValueIsLostWhileATakerRuns) {
    TRecordBuffer buffer;
    constexpr int kValues = 200000;
    std::atomic<bool> done{false};
    std::thread appender([&] {
        for (int i = 0; i < kValues; ++i) {
            buffer.Append(i, i);
        }
        // Set after the last append, so the loop may end with values still buffered; the drain
        // after the join collects them.
        done = true;
    });
    std::vector<TRecEntry> taken;
    double expected = 0;
    bool inOrder = true;
    size_t total = 0;
    // The expected value runs on across takes, so one lost, repeated or swapped value leaves the
    // flag false for good.
    auto drain = [&] {
        buffer.Take(taken);
        for (const TRecEntry& e : taken) {
            inOrder = inOrder && e.Value == expected;
            expected += 1;
        }
        total += taken.size();
    };
    while (!done) {
        drain();
    }
    appender.join();
    drain();
    EXPECT_EQ(total, static_cast<size_t>(kValues));
    EXPECT_TRUE(inOrder);
}

struct LineCase {
    TRecordFormat format;
    int64_t counter;
    int64_t ms;
    double value;
    const char* line;
};

TEST(RecordBuffer, LineForms) {
    // Milliseconds become seconds with two decimals, halves rounded up: 1994 gives 1,99 and 1995
    // gives 2,00. The semicolon form also ends in a separator, the space form does not.
    const LineCase cases[] = {
        {{true, true, true, ','}, 1, 400, 12.5, "1;0,40;12,5;\r\n"},
        {{true, true, false, ','}, 1, 400, 12.5, "1 0,40 12,5\r\n"},
        {{false, false, false, '.'}, 1, 0, 0.1, "0.1\r\n"},
        {{false, true, true, ','}, 1, 1994, 3, "1,99;3;\r\n"},
        {{false, true, true, ','}, 1, 1995, 3, "2,00;3;\r\n"},
        {{false, true, false, ','}, 1, 3600005, 1e20, "3600,01 1E20\r\n"},
        {{true, false, true, ','}, 123456789012, 0, -2, "123456789012;-2;\r\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::string out;
        AppendRecordLine(out, c.format, c.counter, c.ms, c.value);
        EXPECT_EQ(out, c.line);
    }
    std::string dropped;
    AppendDroppedLine(dropped, 50);
    EXPECT_EQ(dropped, "--- 50 Werte verworfen ---\r\n");
}

}  // namespace
}  // namespace melvort
