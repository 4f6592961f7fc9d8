// The in/out channel: what it forwards for which input, its frame colours, its layout and
// its section with the output inside.
#include <QLabel>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "instruments/InOut.h"

namespace melvort::testing {
namespace {

// Builds channels that compute an input expression and send the result to an output reference;
// what goes out is read from the fake port.
class InOutTest : public ControlsTest {
  protected:
    TKXInOut* AddInOut(const std::string& in, const std::string& out) {
        auto* e = Create<TKXInOut>();
        e->SetSource(in);
        e->SetOutSource(out);
        return e;
    }
};

TEST_F(InOutTest, NewInOutIsAGreyHiddenForwarder) {
    TKXInOut* e = Create<TKXInOut>();
    EXPECT_EQ(e->geometry(), QRect(0, 0, 120, 60));
    EXPECT_EQ(e->InputKind, kInputOutput);
    // The output is an element in its own right, marked as a sub-element and kept out of the
    // display list.
    EXPECT_EQ(e->Output()->InputKind, kOutput);
    EXPECT_TRUE(e->Output()->IsSubElement);
    EXPECT_FALSE(e->Output()->InDisplayList);
    EXPECT_TRUE(e->HideInRun);
    EXPECT_TRUE(e->Streaming);
    EXPECT_TRUE(e->GetShowDenom());
    EXPECT_EQ(e->GetFrameWidth(), 4);
    EXPECT_EQ(e->GetBckGndColor(), Rgb(192, 192, 192));
    EXPECT_EQ(e->NameLabel()->text(), "E/A-Kanal");
    EXPECT_EQ(e->InputLabel()->geometry(), QRect(28, 20, 117, 20));
    EXPECT_EQ(e->OutputLabel()->geometry(), QRect(28, 40, 117, 20));
    EXPECT_EQ(e->Arrow()->geometry(), QRect(6, 27, 20, 28));
}

// The commands that arrive, and the complete list of what must go out for them, in order; an empty
// list means that nothing may be sent.
struct ForwardCase {
    const char* in;
    const char* out;
    std::vector<std::string> received;
    std::vector<std::string> sent;
};

TEST_F(InOutTest, ForwardsEachResultAtOnce) {
    // A sum is sent anew for each input that arrives: #3F1 alone gives 1, as #4 still counts as 0,
    // and #4F2 then gives 3. Numbers go out with a decimal comma and 15 significant digits, so
    // 1,23456789012345678 becomes 1,23456789012346. Text passes only from a plain reference, and
    // an empty text is sent too.
    const ForwardCase cases[] = {
        {"#3 * 2", "#7", {"#3F4;"}, {"#7F8;"}},
        {"#3", "#7", {"#3SHallo;"}, {"#7SHallo;"}},
        {"#3", "#7", {"#3S;"}, {"#7S;"}},
        {"#3 / 4", "#7", {"#3F1;", "#3F3;"}, {"#7F0,25;", "#7F0,75;"}},
        {"#3 + #4", "#100", {"#3F1;", "#4F2;"}, {"#100F1;", "#100F3;"}},
        {"#3", "#7", {"#3F1,23456789012345678;"}, {"#7F1,23456789012346;"}},
        {"#3", "#7", {"#3F1E20;"}, {"#7F1E20;"}},
        {"#3 * 2", "#7", {"#3F-0.5;"}, {"#7F-1;"}},
        {"#3 * 2", "#7", {"#3SText;"}, {}},  // an expression takes no text
        {"#3", "", {"#3F4;"}, {}},           // no output: computed, nothing sent
        {"#3", "#7 + 1", {"#3F4;"}, {}},     // output not a plain reference
        {"#3 +", "#7", {"#3F4;"}, {}},       // input does not compile
        {"#3", "#0", {"#3F4;"}, {"#0F4;"}},
        {"#3", "#999", {"#3F-123456789012345;"}, {"#999F-123456789012345;"}},
        {"#3", "#7", {"#3F-1,5E-300;"}, {"#7F-1,5E-300;"}},
        {"#3",
         "#999",
         {"#3S" + std::string(200, 'x') + ";"},
         {"#999S" + std::string(200, 'x') + ";"}},
    };
    FakePort& port = AddPort();
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
        TKXInOut* e = AddInOut(c.in, c.out);
        StartRun(true);
        // Cleared after the start, so that only the answers to the commands below are compared.
        port.sent.clear();
        for (const std::string& command : c.received) {
            Receive(command);
        }
        EXPECT_EQ(port.sent, c.sent);
        EXPECT_TRUE(Indicators(e).empty());
        // A channel left over would forward the next case's #3 as well and add its own commands to
        // port.sent.
        delete e;
    }
}

TEST_F(InOutTest, NothingIsSentWhileNotConnected) {
    FakePort& port = AddPort();
    TKXInOut* e = AddInOut("#3", "#7");
    StartRun(false);
    Receive("#3F4;");
    EXPECT_TRUE(port.sent.empty());
    // The value is still computed; only the sending depends on the connection.
    EXPECT_EQ(e->Value(), 4.0);
}

struct StateCase {
    const char* in;
    const char* out;
    TColor frame;
};

TEST_F(InOutTest, FrameShowsTheStateOfInputAndOutput) {
    // With both empty the frame stays grey, and an input that compiles makes it green with or
    // without an output. It turns red for an input that does not compile, an output that is more
    // than a plain reference, or an output without an input.
    const StateCase cases[] = {
        {"", "", Rgb(192, 192, 192)},       {"#3", "", Rgb(174, 210, 175)},
        {"#3", "#7", Rgb(174, 210, 175)},   {"#3", "#7*2", Rgb(211, 173, 173)},
        {"#3 +", "#7", Rgb(211, 173, 173)}, {"", "#7", Rgb(211, 173, 173)},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
        TKXInOut* e = AddInOut(c.in, c.out);
        Pass->CompileAll();
        e->ShowCompileState();
        EXPECT_EQ(e->PenColor(), c.frame);
        // Hiding the state must bring back the resting grey after an error too.
        e->HideCompileState();
        EXPECT_EQ(e->PenColor(), Rgb(192, 192, 192));
        delete e;
    }
}

// An output that the input reads too is a loop when the device returns what it receives;
// the tooltip says so, and says nothing of outputs that go elsewhere.
TEST_F(InOutTest, TooltipMarksAnOutputThatItsInputReads) {
    const QString loopOn42 = QStringLiteral(
        "Der Ausgang #42 ist auch ein Eingang: Schickt das Gerät zurück, was es empfängt, "
        "entsteht eine Schleife.");
    struct Case {
        const char* in;
        const char* out;
        bool loop;
    };
    const Case cases[] = {
        {"#42", "#42", true},    {"#42 * 2", "#42", true}, {"#41 + #42", "#42", true},
        {"#41", "#42", false},   {"#42", "", false},       {"#42", "#43", false},
        {"#42 +", "#42", false},  // the input does not compile: its error is the tip
        {"", "#42", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
        // No run is started: setting the two sources is enough to bring the tooltip up to date.
        TKXInOut* e = AddInOut(c.in, c.out);
        EXPECT_EQ(e->toolTip().contains(loopOn42), c.loop) << e->toolTip().toStdString();
        EXPECT_EQ(e->EditComp()->toolTip(), e->toolTip());
    }
    // The mark follows edits of either input.
    TKXInOut* e = AddInOut("#42", "#43");
    e->SetOutSource("#42");
    EXPECT_EQ(e->toolTip(), loopOn42);
    // The input no longer reads #42, so this edit alone has to take the tip away.
    e->SetSource("#41");
    EXPECT_TRUE(e->toolTip().isEmpty());
}

TEST_F(InOutTest, HidingTheNameShrinksAndMovesUp) {
    TKXInOut* e = AddInOut("#3*2", "#7");
    EXPECT_EQ(e->InputLabel()->text(), "#3*2");
    EXPECT_EQ(e->OutputLabel()->text(), "#7");
    // The name takes up 20 pixels: without it the height falls from 60 to 40, and labels and arrow
    // move up by 20, the arrow from 27 to 7. Showing it again must restore the same numbers.
    e->SetShowDenom(false);
    EXPECT_EQ(e->height(), 40);
    EXPECT_FALSE(e->NameLabel()->isVisibleTo(e));
    EXPECT_EQ(e->InputLabel()->y(), 0);
    EXPECT_EQ(e->OutputLabel()->y(), 20);
    EXPECT_EQ(e->Arrow()->y(), 7);
    EXPECT_EQ(e->NameLabel()->text(), " ");
    e->SetShowDenom(true);
    EXPECT_EQ(e->height(), 60);
    EXPECT_EQ(e->InputLabel()->y(), 20);
    EXPECT_EQ(e->OutputLabel()->y(), 40);
    EXPECT_EQ(e->Arrow()->y(), 27);
    e->SetWidth(200);
    // The label is 3 narrower than the element: 200 gives 197, as 120 gives 117 in a new one.
    EXPECT_EQ(e->OutputLabel()->width(), 197);
}

TEST_F(InOutTest, SectionKeepsTheOutputWithoutASectionOfItsOwn) {
    TKXInOut* e = AddInOut("#3 * 2", "#7");
    e->SetDenom("Weiter");
    e->SetShowDenom(false);
    e->SetHideInRun(false);
    e->SetLeft(50);
    e->SetTop(60);
    e->SetWidth(150);
    const std::string text = SectionText(*e);
    // The output is written as a single key, outSource, next to inSource; the order of the keys is
    // checked too.
    EXPECT_EQ(KeyNames(text),
              (std::vector<std::string>{"denom", "inSource", "outSource", "showDenom", "position",
                                        "size", "hideInRun"}));
    EXPECT_NE(text.find("outSource \"#7\""), std::string::npos);

    Files.LoadText(text);
    // The loaded main element; its output follows it in the list.
    auto* loaded = dynamic_cast<TKXInOut*>(Elements()[Elements().size() - 2]);
    ASSERT_NE(loaded, nullptr);
    auto* clone = static_cast<TKXInOut*>(e->Clone());
    for (TKXInOut* copy : {loaded, clone}) {
        EXPECT_EQ(copy->GetSource(), "#3 * 2");
        EXPECT_EQ(copy->GetOutSource(), "#7");
        EXPECT_EQ(copy->OutputLabel()->text(), "#7");
        EXPECT_EQ(copy->GetDenom(), "Weiter");
        EXPECT_FALSE(copy->GetShowDenom());
        EXPECT_FALSE(copy->GetHideInRun());
        // The name is hidden, so the saved height is already 40; loading and cloning must not take
        // the 20 off a second time.
        EXPECT_EQ(copy->size(), QSize(150, 40));
    }
    EXPECT_EQ(loaded->pos(), QPoint(50, 60));
    EXPECT_EQ(clone->pos(), QPoint(0, 0));
}

}  // namespace
}  // namespace melvort::testing
