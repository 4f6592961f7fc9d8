/*
 * Checks what the terminal does with command text in both directions. Incoming commands go through
 * Decode, which drops malformed or filtered ones, shows channel 0 on the console, and otherwise
 * stores the value in Kanal and passes it to the elements listed as readers. Those lists come from
 * a compile pass or from AddReader, so a value is stored even where nobody reads it, and the
 * result only tells whether somebody took it. Outgoing commands go through Send, which needs
 * Connected to be set and offers the text to the ports whose filter lets the channel through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "Fakes.h"
#include "core/CompilePass.h"
#include "core/NumberText.h"
#include "core/PortList.h"
#include "core/Terminal.h"

namespace melvort {
namespace {

using testing::FakeConsole;
using testing::FakeElement;
using testing::FakePort;
using testing::FakeSheets;

class DecoderTest : public ::testing::Test {
  protected:
    // The decimal separator is not part of the terminal and outlives the fixture, so TearDown puts
    // the point back for tests that run later in the same program.
    void SetUp() override {
        SetDecimalSeparator(',');
        terminal = std::make_unique<TTerminal>();
        terminal->SetConsole(&console);
    }
    void TearDown() override { SetDecimalSeparator('.'); }

    // The pass is gone when this returns, yet decoding still reaches the elements, because the
    // reader lists are kept in the terminal. Call it after adding elements and before decoding.
    void Compile() {
        TCompilePass pass(*terminal, sheets);
        pass.CompileAll();
    }
    bool Decode(std::string_view command, const TKXPort* port = nullptr) {
        // Starts as true so that Decode has to clear it for a command nobody takes; a flag left
        // untouched would fail the tests that expect false.
        bool forwarded = true;
        TDecodeLockGuard lock(terminal->DecodeLock());
        terminal->Decode(command, port, forwarded);
        return forwarded;
    }
    double Num(int channel) const { return terminal->Kanal[static_cast<size_t>(channel)].NumValue; }
    const std::string& Text(int channel) const {
        return terminal->Kanal[static_cast<size_t>(channel)].TextValue;
    }

    std::unique_ptr<TTerminal> terminal;
    FakeConsole console;
    FakeSheets sheets;
};

TEST_F(DecoderTest, StoresNumbersAndStringsAndTellsWhetherForwarded) {
    FakeElement& on5 = sheets.Add(0, "#5+1");
    FakeElement& on12 = sheets.Add(0, "#12", kStringInput);
    Compile();

    // With the comma set as separator, both 12,3 and 12.3 are read as the same number, and #5+1
    // turns either into 13.3.
    EXPECT_TRUE(Decode("#5F12,3;"));
    EXPECT_DOUBLE_EQ(Num(5), 12.3);
    EXPECT_TRUE(Decode("#5F12.3;"));
    ASSERT_EQ(on5.values.size(), 2u);
    EXPECT_DOUBLE_EQ(on5.values.back(), 13.3);

    EXPECT_FALSE(Decode("#007F1;"));  // nobody reads channel 7
    EXPECT_EQ(Num(7), 1);
    EXPECT_FALSE(Decode("#9F2;"));
    EXPECT_EQ(Num(9), 2);
    EXPECT_FALSE(Decode("#999F4;"));
    EXPECT_EQ(Num(999), 4);

    // An old text is put in first, so the check below shows that an empty string overwrites it and
    // does not count as no value.
    terminal->Kanal[12].TextValue = "old";
    EXPECT_TRUE(Decode("#12S;"));
    EXPECT_EQ(Text(12), "");
    ASSERT_EQ(on12.strings.size(), 1u);
    EXPECT_EQ(on12.strings[0], "");
    EXPECT_TRUE(Decode("#12SHallo Welt;"));
    EXPECT_EQ(on12.strings.back(), "Hallo Welt");
    EXPECT_FALSE(Decode("#1SF;"));  // first type letter wins: string "F" on channel 1
    EXPECT_EQ(Text(1), "F");
    Decode("#12F3;");  // a number for a string input changes nothing there, but is stored
    EXPECT_EQ(Num(12), 3);
    EXPECT_EQ(on12.strings.size(), 2u);
}

TEST_F(DecoderTest, MalformedCommandsAreDroppedAndKeepValues) {
    // No element reads channel 5 here, so Decode would return false for an accepted command as
    // well. That the 42 is still there is what shows the commands were dropped.
    terminal->Kanal[5].NumValue = 42;
    const char* dropped[] = {
        "#5F;",   "#5F1.000,5;", "#1234F1;", "#A1F1;", "#5f1;",  "#5X1;",  "5F1;",
        "#5F1",   "#5F1;x",      "#;",       "#",      ";",      "",       "#F1;",
        "#5F1 ;", "#5F1e;",      "#5F--1;",  "##5F1;", "#5F1#;", "#-5F1;",
    };
    for (const char* command : dropped) {
        EXPECT_FALSE(Decode(command)) << command;
    }
    EXPECT_EQ(Num(5), 42);
    // Channel 1 would hold a 1 if #A1F1; had been read by skipping the letter.
    EXPECT_EQ(Num(1), 0);
}

// A number beyond the range of a double would be stored as an infinity; it is malformed.
TEST_F(DecoderTest, NumbersOverflowingADoubleAreDropped) {
    // With a reader on the channel, a number that got through would also show up in on5.values.
    FakeElement& on5 = sheets.Add(0, "#5");
    Compile();
    terminal->Kanal[5].NumValue = 42;
    // 1,8e308 is just above the largest double, about 1,7977e308. In the last entry the exponent
    // alone would fit, and only the digits before it push the number out of range.
    const char* dropped[] = {"#5F1e999;", "#5F-1e999;", "#5F1,8e308;",
                             "#5F179769313486231580793728971405303415079934132710037e259;"};
    for (const char* command : dropped) {
        EXPECT_FALSE(Decode(command)) << command;
    }
    EXPECT_EQ(Num(5), 42);
    EXPECT_TRUE(on5.values.empty());

    // The largest double and a number too small to tell from zero still count.
    EXPECT_TRUE(Decode("#5F1,7976931348623157e308;"));
    EXPECT_EQ(Num(5), 1.7976931348623157e308);
    EXPECT_TRUE(Decode("#5F1e-999;"));
    EXPECT_EQ(Num(5), 0);
}

// Warming a batch of datagrams only starts memory loads: whatever the datagrams hold, no
// channel and no element changes, and decoding afterwards gives what it gives without.
TEST_F(DecoderTest, WarmingABatchChangesNothing) {
    FakeElement& on5 = sheets.Add(0, "#5+1");
    FakeElement& on999 = sheets.Add(0, "#999");
    Compile();
    // Besides two good commands this holds a channel above 999, texts that break off early, an
    // empty one and channel numbers that are no numbers, since warming sees datagrams before
    // Decode has checked them.
    const std::string_view batch[] = {
        "#5F12,5;", "#999F7;", "#1000F1;", "#0F1;", "#5",     "#5F",    "#",         "",
        "#5S12;",   "x#5F1;",  "#99",      "#5F1",  "#A1F1;", "#-5F1;", "#00005F1;",
    };
    {
        // The inner block releases the lock before the Decode calls below take it themselves.
        TDecodeLockGuard lock(terminal->DecodeLock());
        terminal->WarmReaders(batch, std::size(batch));
        terminal->WarmReaders(batch, 0);
    }
    EXPECT_EQ(Num(5), 0);
    EXPECT_EQ(Num(999), 0);
    EXPECT_TRUE(on5.values.empty());
    EXPECT_TRUE(on999.values.empty());
    EXPECT_TRUE(Decode(batch[0]));
    EXPECT_TRUE(Decode(batch[1]));
    // A single value of 12.5 + 1 shows that warming delivered nothing beforehand.
    EXPECT_EQ(on5.values, std::vector<double>{13.5});
    EXPECT_EQ(on999.values, std::vector<double>{7});
}

TEST_F(DecoderTest, PortFilterDropsChannelsOutsideItsRange) {
    // One element reads all three channels, so a false result below comes from the filter and not
    // from a lack of readers.
    sheets.Add(0, "#60+#49+#150");
    Compile();
    FakePort filtered(true, 100, 200);
    EXPECT_FALSE(Decode("#60F1;", &filtered));
    EXPECT_EQ(Num(60), 0);
    EXPECT_TRUE(Decode("#49F1;", &filtered));  // below 50 always passes
    EXPECT_TRUE(Decode("#150F1;", &filtered));
    EXPECT_TRUE(Decode("#60F1;", nullptr));  // typed commands are not filtered
    // The same range with the filter switched off, so channel 60 passes.
    FakePort off(false, 100, 200);
    EXPECT_TRUE(Decode("#60F2;", &off));
    EXPECT_EQ(Num(60), 2);
}

TEST_F(DecoderTest, ConsoleChannelIsShownNotStored) {
    EXPECT_TRUE(Decode("#0SHallo\\nWelt;"));
    EXPECT_TRUE(Decode("#0F12,3;"));
    ASSERT_EQ(console.texts.size(), 2u);
    // The console gets the text behind the channel number with its type letter, and the backslash
    // and n still as two characters.
    EXPECT_EQ(console.texts[0], "SHallo\\nWelt");
    EXPECT_EQ(console.texts[1], "F12,3");
    EXPECT_EQ(Num(0), 0);

    // With the console inactive the command is neither shown nor stored.
    console.active = false;
    EXPECT_FALSE(Decode("#0F3;"));
    EXPECT_EQ(console.texts.size(), 2u);
    EXPECT_EQ(Num(0), 0);
}

TEST_F(DecoderTest, ReadersAreNotifiedInCompileOrderOncePerElement) {
    std::vector<std::string> order;
    // Added first but on the later sheet, so the reader order must come from the order of
    // compiling and not from that of adding.
    FakeElement& second = sheets.Add(1, "#5*2");
    FakeElement& first = sheets.Add(0, "#5+#5");
    Compile();
    ASSERT_EQ(terminal->Kanal[5].Readers.size(), 2u);
    EXPECT_EQ(terminal->Kanal[5].Readers[0], &first);
    EXPECT_EQ(terminal->Kanal[5].Readers[1], &second);
    Decode("#5F3;");
    EXPECT_EQ(first.values, std::vector<double>{6});
    EXPECT_EQ(second.values, std::vector<double>{6});
}

TEST_F(DecoderTest, AddReaderAndWriterKeepEachElementOnce) {
    FakeElement e;
    terminal->AddReader(5, &e);
    terminal->AddReader(5, &e);
    terminal->AddWriter(5, &e);
    terminal->AddWriter(5, &e);
    EXPECT_EQ(terminal->Kanal[5].Readers.size(), 1u);
    EXPECT_EQ(terminal->Kanal[5].Writers.size(), 1u);
    terminal->ClearReaders();
    terminal->ClearWriters();
    EXPECT_TRUE(terminal->Kanal[5].Readers.empty());
    EXPECT_TRUE(terminal->Kanal[5].Writers.empty());
}

// Elements listed in any order, on several channels, in several passes and terminals.
TEST_F(DecoderTest, ReaderListsHoldEachElementOnceInFirstOrder) {
    FakeElement a;
    FakeElement b;
    // The second round repeats the calls after ClearReaders, so a memory of what was listed before
    // must not keep an element out of the emptied lists. The calls mix channels and elements, so
    // comparing with the latest entry alone would not find the repeats.
    for (int pass = 0; pass < 2; ++pass) {
        terminal->ClearReaders();
        terminal->AddReader(5, &a);
        terminal->AddReader(6, &a);
        terminal->AddReader(5, &b);
        terminal->AddReader(5, &a);
        terminal->AddReader(6, &b);
        terminal->AddReader(6, &a);
        EXPECT_EQ(terminal->Kanal[5].Readers, (TPtrList<TKXElementCore>{&a, &b}));
        EXPECT_EQ(terminal->Kanal[6].Readers, (TPtrList<TKXElementCore>{&a, &b}));
    }
    // The element is already listed on channel 5 of the first terminal, which must not stop the
    // second from listing it.
    TTerminal other;
    other.AddReader(5, &b);
    other.AddReader(5, &b);
    EXPECT_EQ(other.Kanal[5].Readers, TPtrList<TKXElementCore>{&b});
    EXPECT_EQ(terminal->Kanal[5].Readers.size(), 2u);
}

TEST_F(DecoderTest, ValuesSurviveRecompileAndStartAtZero) {
    for (const TKanal& k : terminal->Kanal) {
        ASSERT_EQ(k.NumValue, 0);
        ASSERT_TRUE(k.TextValue.empty());
    }
    // Stored before any element exists; the one compiled later still divides by it, 5 / 2 = 2.5.
    Decode("#6F2;");
    FakeElement& late = sheets.Add(0, "#5/#6");
    Compile();
    Decode("#5F5;");
    EXPECT_EQ(late.values.back(), 2.5);
    // Written directly, so no reader is told; the next command on channel 5 runs the division. 5 /
    // 0 must give not-a-number, not the infinity of plain double division.
    terminal->Kanal[6].NumValue = 0;
    Decode("#5F5;");
    EXPECT_TRUE(std::isnan(late.values.back()));
}

class SendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        terminal.SetPortList(&ports);
        // The list owns the ports and these pointers only borrow them, so they must not be used
        // after ports.Clear().
        filtered = static_cast<FakePort*>(ports.Add(std::make_unique<FakePort>(true, 100, 200)));
        open = static_cast<FakePort*>(ports.Add(std::make_unique<FakePort>()));
    }
    TTerminal terminal;
    TPortList ports;
    FakePort* filtered = nullptr;
    FakePort* open = nullptr;
};

TEST_F(SendTest, RoutesByChannelFilter) {
    // Preset to true, so the refusal while not connected has to clear it.
    bool sent = true;
    terminal.Send(60, "#60F1;", sent);
    EXPECT_FALSE(sent);  // not connected
    EXPECT_TRUE(open->sent.empty());

    terminal.Connected = true;
    terminal.Send(60, "#60F1;", sent);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(filtered->sent.empty());
    EXPECT_EQ(open->sent, std::vector<std::string>{"#60F1;"});

    // 10 lies outside 100 to 200, but channels below 50 pass a filter when sending too.
    terminal.Send(10, "#10F1;", sent);
    EXPECT_TRUE(sent);
    EXPECT_EQ(filtered->sent, std::vector<std::string>{"#10F1;"});

    terminal.Send(150, "#150F1;", sent);
    EXPECT_EQ(filtered->sent.back(), "#150F1;");
    EXPECT_EQ(open->sent.back(), "#150F1;");

    // Now both ports refuse channel 60, one from 100 and the other from 70, so sent must turn
    // false although it was true after the last call.
    open->FilterActive = true;
    open->FilterFrom = 70;
    terminal.Send(60, "#60F1;", sent);
    EXPECT_FALSE(sent);
}

TEST_F(SendTest, EmptyPortListSendsNothing) {
    ports.Clear();
    terminal.Connected = true;
    bool sent = true;
    terminal.Send(5, "#5F1;", sent);
    EXPECT_FALSE(sent);
}

TEST_F(SendTest, TerminalPortIsOnlyTheNumberedOne) {
    // Ports are numbered from 1 in the order they were added, and 0 selects none, which also takes
    // the mark off the port that had it.
    ports.SetTerminalPort(1);
    EXPECT_TRUE(filtered->TerminalPort);
    EXPECT_FALSE(open->TerminalPort);
    ports.SetTerminalPort(0);
    EXPECT_FALSE(filtered->TerminalPort);
    EXPECT_FALSE(open->TerminalPort);
}

}  // namespace
}  // namespace melvort
