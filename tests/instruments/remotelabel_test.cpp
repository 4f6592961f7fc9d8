// The remote label: received strings at the refresh tick, numbers ignored, reset, layout and
// its section.
#include <QLabel>
#include <functional>

#include "elements/ElementsFixture.h"
#include "instruments/RemoteLabel.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

// Checks the label that shows strings received on a channel. Commands given to Receive wait until
// RefreshTick, which puts the last string into the inner QLabel; until then, and after a reset, it
// reads "leer". AddLabel makes a label in edit mode for layout and section checks, while
// RunningLabel also gives it channel 5, leaves edit mode and compiles, which has to happen before
// strings can arrive. Saving, loading and cloning are checked on the settings, as the received
// text is not part of them.
class RemoteLabel : public ElementsTest {
  protected:
    // A label created like the add button "Fernanzeige" does.
    TKXRemoteLabel* AddLabel() {
        return static_cast<TKXRemoteLabel*>(
            Ws->Classes.Find(TKXRemoteLabel::SectionName)->ElemCreate());
    }

    // A label reading channel 5 on the run page.
    TKXRemoteLabel* RunningLabel() {
        TKXRemoteLabel* label = AddLabel();
        label->SetSource("#5");
        LeaveEditMode();
        Pass->CompileAll();
        return label;
    }

    std::string Section(TKXRemoteLabel* label) {
        return Files.SaveText([&](TFileLoad& f) { f.WriteSet(*label->FileSet(), *label); });
    }
};

// The inner label fills the element less the frame of 6 on both sides: 200 - 12 = 188 wide and 50
// - 12 = 38 high.
TEST_F(RemoteLabel, NewLabelReadsLeer) {
    TKXRemoteLabel* label = AddLabel();
    EXPECT_EQ(label->size(), QSize(200, 50));
    EXPECT_EQ(label->Label()->text(), "leer");
    EXPECT_EQ(label->Label()->font().pointSize(), TKXRemoteLabel::LabelFontSize);
    EXPECT_EQ(label->Label()->geometry(), QRect(6, 6, 188, 38));
    EXPECT_TRUE(label->Label()->wordWrap());
    EXPECT_TRUE(label->InDisplayList);
    EXPECT_EQ(label->InputKind, kStringInput);
}

struct ReceiveCase {
    const char* name;
    std::vector<const char*> commands;
    const char* shown;
};

// Of two strings within one tick only the later is shown. A number on the same channel does not
// clear or replace a string: "Zwei" stays after the 3 arrives. Received markup has to appear
// literally, which needs the plain text format, as QLabel would otherwise detect and render it.
TEST_F(RemoteLabel, ShowsTheLastStringAtTheNextTick) {
    const ReceiveCase cases[] = {
        {"one string", {"#5SEins;"}, "Eins"},
        {"two within one tick", {"#5SA;", "#5SB;"}, "B"},
        {"a number changes nothing", {"#5SZwei;", "#5F3;"}, "Zwei"},
        {"other channel", {"#6SAnders;"}, "leer"},
        {"markup stays text", {"#5S<b>fett</b>;"}, "<b>fett</b>"},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKXRemoteLabel* label = RunningLabel();
        for (const char* command : c.commands) {
            Receive(command);
        }
        // Nothing may show before the tick, even though the commands have already been received.
        EXPECT_EQ(label->Label()->text(), "leer");
        Pass->RefreshTick();
        EXPECT_EQ(label->Label()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(label->Label()->textFormat(), Qt::PlainText);
        // Removes the label and returns to edit mode, so the next round starts with a new label
        // that reads "leer" and no older one on channel 5.
        delete label;
        EnterEditMode();
    }
}

// The second tick brings no new string and must leave the text alone instead of falling back to
// "leer".
TEST_F(RemoteLabel, KeepsItsTextOverQuietTicksAndShowsTheNextOne) {
    TKXRemoteLabel* label = RunningLabel();
    Receive("#5SEins;");
    Pass->RefreshTick();
    Pass->RefreshTick();
    EXPECT_EQ(label->Label()->text(), "Eins");
    Receive("#5SZwei;");
    Pass->RefreshTick();
    EXPECT_EQ(label->Label()->text(), "Zwei");
}

// The text is asserted first, so that "leer" afterwards comes from the reset and not from a string
// that never arrived.
TEST_F(RemoteLabel, ResetOfAllValuesReadsLeerAgain) {
    TKXRemoteLabel* label = RunningLabel();
    Receive("#5SEins;");
    Pass->RefreshTick();
    ASSERT_EQ(label->Label()->text(), "Eins");
    ResetAllValues();
    EXPECT_EQ(label->Label()->text(), "leer");
}

// The frame is taken off twice in each direction: 200 - 20 = 180 by 50 - 20 = 30, and after
// resizing 300 - 20 = 280 by 90 - 20 = 70.
TEST_F(RemoteLabel, LabelFollowsFrameWidthAndSize) {
    TKXRemoteLabel* label = AddLabel();
    label->SetFrameWidth(10);
    EXPECT_EQ(label->Label()->geometry(), QRect(10, 10, 180, 30));
    label->SetWidth(300);
    label->SetHeight(90);
    EXPECT_EQ(label->Label()->geometry(), QRect(10, 10, 280, 70));
    // A frame wider than the element leaves the label no room, never a negative size.
    label->SetFrameWidth(100);
    // The width is 300 - 200 = 100, while 90 - 200 would be -110 and is held at 0.
    EXPECT_EQ(label->Label()->size(), QSize(100, 0));
}

// Unlike the picture element's caption, a name or an input set here must not get into the visible
// text.
TEST_F(RemoteLabel, NameAndInputAreNeverShown) {
    TKXRemoteLabel* label = AddLabel();
    label->SetDenom("Status");
    label->SetSource("#5");
    EXPECT_EQ(label->Label()->text(), "leer");
}

TEST_F(RemoteLabel, SectionWritesItsKeysInOrder) {
    TKXRemoteLabel* label = AddLabel();
    const std::string text = Section(label);
    const char* keys[] = {"KXREMOTELABEL\r\n",
                          "denom",
                          "source",
                          "position x=0 y=0",
                          "size x=200 y=50",
                          "font name=",
                          "bckGndColor $00FFFFFF",
                          "frameColor $00C0C0C0",
                          "framewidth 6"};
    size_t at = 0;
    for (const char* key : keys) {
        // Searching on from the last hit checks the order as well as the presence of the keys.
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    // This is the font's size; the element's own size is written as "size x=", so the two cannot
    // be confused.
    EXPECT_NE(text.find("size=12"), std::string::npos);
}

// The unnamed namespace keeps this type apart from the one with the same name in the picture
// tests.
struct RoundTripCase {
    const char* name;
    std::function<void(TKXRemoteLabel&)> setUp;
};

TEST_F(RemoteLabel, SectionRoundTripGivesTheSameBytes) {
    const RoundTripCase cases[] = {
        {"defaults", [](TKXRemoteLabel&) {}},
        {"everything changed",
         [](TKXRemoteLabel& l) {
             l.SetDenom("Zustand");
             l.SetSource("#25");
             l.SetLeft(430);
             l.SetTop(300);
             l.SetWidth(260);
             l.SetHeight(70);
             TFontSpec font = l.GetFont();
             font.Size = 16;
             font.Bold = true;
             font.Underline = true;
             font.Color = Rgb(0, 0, 160);
             l.SetFont(font);
             l.SetBckGndColor(Rgb(255, 255, 200));
             l.SetFrameColor(Rgb(80, 80, 80));
             // With a frame of 3 the inner label is 254 x 64, so the geometry check below fails if
             // the copy loses either the size or the frame.
             l.SetFrameWidth(3);
         }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKXRemoteLabel* label = AddLabel();
        c.setUp(*label);
        const std::string first = Section(label);
        const size_t before = Elements().size();
        Files.LoadText(first);
        // Without exactly one new element, back() could still be the original and the comparison
        // would prove nothing.
        ASSERT_EQ(Elements().size(), before + 1);
        auto* copy = static_cast<TKXRemoteLabel*>(Elements().back());
        EXPECT_EQ(Section(copy), first);
        EXPECT_EQ(copy->Label()->geometry(), label->Label()->geometry());
    }
}

// The clone takes over the input and colour but starts with its own "leer" text.
TEST_F(RemoteLabel, CloneCopiesTheLook) {
    TKXRemoteLabel* label = AddLabel();
    label->SetSource("#9");
    label->SetBckGndColor(Rgb(1, 2, 3));
    auto* copy = static_cast<TKXRemoteLabel*>(label->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSource(), "#9");
    EXPECT_EQ(copy->GetBckGndColor(), Rgb(1, 2, 3));
    EXPECT_EQ(copy->Label()->text(), "leer");
}

}  // namespace
}  // namespace melvort::testing
