// The switch: its modes and the commands they send, its layout, its numbered captions and
// its section.
#include <QLabel>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "instruments/Switch.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"

namespace melvort::testing {
namespace {

// Drives a TKXSwitch through mouse clicks and property setters and checks the commands it sends,
// which of its switches are pressed, and its geometry, captions, saved section and editor rows.
// AddSwitch makes the element with an input source, Click presses one inner switch with a real
// mouse event, and PressedStates reads the result back. Tests that look at commands or indicators
// first add a port and call StartRun, then click. The caption tests depend on the fixture's
// current index, which decides the switch that SetCaption and GetCaption address.
class SwitchTest : public ControlsTest {
  protected:
    TKXSwitch* AddSwitch(const std::string& source = "#5") {
        auto* s = Create<TKXSwitch>();
        s->SetSource(source);
        return s;
    }
    static void Click(TKXSwitch* s, int index) {
        QTest::mouseClick(s->SwitchAt(index), Qt::LeftButton);
    }
    static std::vector<bool> PressedStates(const TKXSwitch* s) {
        std::vector<bool> states;
        // Stops at GetSwitchQty because SwitchAt also answers for switches beyond the count. The
        // result's length therefore checks the count too.
        for (int i = 0; i < s->GetSwitchQty(); ++i) {
            states.push_back(s->SwitchAt(i)->Pressed());
        }
        return states;
    }
};

TEST_F(SwitchTest, NewSwitchHasAusPressedAndEin) {
    TKXSwitch* s = AddSwitch();
    EXPECT_EQ(s->geometry(), QRect(0, 0, 120, 50));
    EXPECT_EQ(s->InputKind, kOutput);
    EXPECT_EQ(s->GetSwitchQty(), 2);
    EXPECT_EQ(s->GetMode(), TKXSwitch::kXor);
    EXPECT_EQ(s->GetBckGndColor(), Rgb(238, 238, 238));
    EXPECT_EQ(s->SwitchAt(0)->Caption(), "Aus");
    EXPECT_EQ(s->SwitchAt(1)->Caption(), "Ein");
    EXPECT_EQ(PressedStates(s), (std::vector<bool>{true, false}));
    // Switch 2 lies beyond the count of 2: the object is there but hidden. isVisibleTo asks about
    // visibility relative to the parent, so it works without a shown window.
    EXPECT_FALSE(s->SwitchAt(2)->isVisibleTo(s));
}

// One row of the click table. The sent list holds only what the clicks cause, and pressed needs
// exactly qty entries to compare equal.
struct ClickCase {
    const char* name;
    TKXSwitch::TMode mode;
    int qty;
    std::vector<int> clicks;
    std::vector<std::string> sent;
    std::vector<bool> pressed;
};

TEST_F(SwitchTest, ClicksSendWhatTheModeSays) {
    // After F, xor sends the index, and nothing if that switch is already selected. Switchbar
    // sends the index and then the new state: 2 and 1 give F21, the second click F20. Dip switch
    // sends the sum of the pressed bits: switch 0 is pressed from the start, so clicking 1 gives 1
    // + 2 = 3, clicking 2 gives 1 + 4 = 5, and clicking 9 gives 1 + 512 = 513.
    const ClickCase cases[] = {
        {"xor third, again", TKXSwitch::kXor, 4, {2, 2}, {"#5F2;"}, {false, false, true, false}},
        {"xor back to first", TKXSwitch::kXor, 3, {1, 0}, {"#5F1;", "#5F0;"}, {true, false, false}},
        {"xor first is selected", TKXSwitch::kXor, 2, {0}, {}, {true, false}},
        {"switchbar third twice",
         TKXSwitch::kSwitchbar,
         4,
         {2, 2},
         {"#5F21;", "#5F20;"},
         {true, false, false, false}},
        {"switchbar first releases", TKXSwitch::kSwitchbar, 2, {0}, {"#5F00;"}, {false, false}},
        {"dip switch 1 after start", TKXSwitch::kDipSwitch, 2, {1}, {"#5F3;"}, {true, true}},
        {"dip switches 0 and 2", TKXSwitch::kDipSwitch, 3, {2}, {"#5F5;"}, {true, false, true}},
        {"dip switch all off", TKXSwitch::kDipSwitch, 2, {0}, {"#5F0;"}, {false, false}},
        {"dip switch 9",
         TKXSwitch::kDipSwitch,
         10,
         {9},
         {"#5F513;"},
         {true, false, false, false, false, false, false, false, false, true}},
    };
    FakePort& port = AddPort();
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKXSwitch* s = AddSwitch("#5");
        s->SetMode(c.mode);
        s->SetSwitchQty(c.qty);
        StartRun(true);
        // Drops whatever was sent up to here, so that the comparison sees the clicks alone.
        port.sent.clear();
        for (int i : c.clicks) {
            Click(s, i);
        }
        EXPECT_EQ(port.sent, c.sent);
        EXPECT_EQ(PressedStates(s), c.pressed);
        // One green indicator for each command sent; a click that sends nothing leaves none.
        EXPECT_EQ(Indicators(s), std::vector<QColor>(c.sent.size(), kIndicatorGreen));
        // The port is shared by all cases, so each switch goes before the next one is made with
        // the same source.
        delete s;
    }
}

// The switch's own state changes even when no command can go out. Only the indicator tells the
// difference: yellow without a connection, red for a source that cannot serve as an output.
TEST_F(SwitchTest, WithoutConnectionOrOutputTheSwitchStillToggles) {
    FakePort& port = AddPort();
    TKXSwitch* s = AddSwitch("#5");
    s->SetMode(TKXSwitch::kSwitchbar);
    StartRun(false);
    Click(s, 1);
    EXPECT_TRUE(port.sent.empty());
    EXPECT_TRUE(s->SwitchAt(1)->Pressed());
    EXPECT_EQ(Indicators(s), std::vector<QColor>{kIndicatorYellow});

    TKXSwitch* broken = AddSwitch("#5*2");
    broken->SetMode(TKXSwitch::kXor);
    StartRun(true);
    Click(broken, 1);
    // The port is not cleared in this test, so this also shows that neither StartRun sent
    // anything.
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(broken->Selected(), 1);
    EXPECT_EQ(Indicators(broken), std::vector<QColor>{kIndicatorRed});
}

TEST_F(SwitchTest, SwitchCountIsClampedAndSpreadsTheWidth) {
    TKXSwitch* s = AddSwitch();
    // A frame of 1 on each side leaves 120 - 2 = 118 by 50 - 2 = 48 pixels for the switches.
    s->SetFrameWidth(1);
    struct {
        int set;
        int expected;
    } clamps[] = {{0, 1}, {12, 10}, {-3, 1}, {3, 3}};
    // The order of the rows matters: the last one leaves three switches, which the geometry checks
    // below need.
    for (const auto& c : clamps) {
        s->SetSwitchQty(c.set);
        EXPECT_EQ(s->GetSwitchQty(), c.expected);
    }
    // 118 pixels for three: 40, 39, 39 side by side.
    EXPECT_EQ(s->SwitchAt(0)->geometry(), QRect(1, 1, 40, 48));
    EXPECT_EQ(s->SwitchAt(1)->geometry(), QRect(41, 1, 39, 48));
    EXPECT_EQ(s->SwitchAt(2)->geometry(), QRect(80, 1, 39, 48));
    EXPECT_FALSE(s->SwitchAt(3)->isVisibleTo(s));

    // Stacked, each switch keeps its size.
    s->SetOrientation(1);
    // Stacking takes the first switch's 40 by 48 for all three: 40 + 2 wide and 3 * 48 + 2 = 146
    // high.
    EXPECT_EQ(s->geometry().size(), QSize(42, 146));
    EXPECT_EQ(s->SwitchAt(0)->geometry(), QRect(1, 1, 40, 48));
    EXPECT_EQ(s->SwitchAt(2)->geometry(), QRect(1, 97, 40, 48));
    s->SetOrientation(7);  // not a choice
    EXPECT_EQ(s->GetOrientation(), 1);
    s->SetOrientation(0);
    // Going back does not restore the 120 pixels: three switches of 40 and the frame make 122.
    EXPECT_EQ(s->geometry().size(), QSize(122, 50));
}

TEST_F(SwitchTest, ShowingTheNameAddsTheLabelBand) {
    TKXSwitch* s = AddSwitch("#5");
    s->SetDenom("Modus");
    // The expected band comes from the same text measure and font as the label, so the test holds
    // for whatever font is installed.
    const int band = Ws->TextMeasure.TextHeight(s->Label()->font()) + 4;
    s->SetShowDenom(true);
    EXPECT_EQ(s->LabelBand(), band);
    EXPECT_EQ(s->height(), 50 + band);
    EXPECT_TRUE(s->Label()->isVisibleTo(s));
    EXPECT_EQ(s->Label()->text(), "Modus");
    EXPECT_EQ(s->SwitchAt(0)->y(), 6 + band);
    // Name and source share one label, so the height stays as it is; the equals sign belongs to
    // the source and remains when the name goes.
    s->SetShowSource(true);
    EXPECT_EQ(s->Label()->text(), "Modus=#5");
    EXPECT_EQ(s->height(), 50 + band);
    s->SetShowDenom(false);
    EXPECT_EQ(s->Label()->text(), "=#5");
    s->SetShowSource(false);
    EXPECT_EQ(s->height(), 50);
    EXPECT_EQ(s->LabelBand(), 0);
    EXPECT_FALSE(s->Label()->isVisibleTo(s));
}

TEST_F(SwitchTest, CaptionsOnlyForExistingSwitches) {
    TKXSwitch* s = AddSwitch();
    SetCurrentIndex(5);
    s->SetCaption("Fünf");  // switch 5 does not exist yet
    EXPECT_EQ(s->SwitchAt(5)->Caption(), "");
    s->SetSwitchQty(6);
    // Set again because the first attempt was dropped, not stored for later.
    s->SetCaption("Fünf");
    EXPECT_EQ(s->SwitchAt(5)->Caption(), "Fünf");
    SetCurrentIndex(-1);
    s->SetCaption("x");
    SetCurrentIndex(0);
    // With index -1 the caption goes nowhere; in particular it does not fall back to switch 0.
    EXPECT_EQ(s->GetCaption(), "Aus");
}

TEST_F(SwitchTest, SectionWritesTheCaptionsOfExistingSwitchesOnly) {
    TKXSwitch* s = AddSwitch("#17");
    s->SetDenom("Stufe");
    s->SetShowDenom(true);
    s->SetMode(TKXSwitch::kDipSwitch);
    s->SetSwitchQty(5);
    for (int k = 0; k < 5; ++k) {
        SetCurrentIndex(k);
        s->SetCaption("S" + std::to_string(k));
    }
    s->SetSwitchQty(3);  // 3 and 4 keep their captions but are not saved
    s->SetOrientation(1);
    s->SetLeft(30);
    s->SetTop(40);
    s->SetBckGndColor(0x102030);
    s->SetFrameColor(0x405060);
    s->SetFrameWidth(2);

    const std::string text = SectionText(*s);
    EXPECT_EQ(KeyNames(text), (std::vector<std::string>{
                                  "denom", "source", "showDenom", "showSource", "orientation",
                                  "mode", "position", "size", "switchQty", "caption0", "caption1",
                                  "caption2", "font", "bckGndColor", "frameColor", "framewidth"}));
    EXPECT_NE(text.find("orientation vert"), std::string::npos);
    EXPECT_NE(text.find("mode dipSwitch"), std::string::npos);
    EXPECT_NE(text.find("caption2 \"S2\""), std::string::npos);

    // A caption5 line in the file is ignored; states are not kept.
    std::string withExtra = text;
    // Adding 2 skips the line break that was found, so the new line stands directly before the
    // font line.
    withExtra.insert(withExtra.find("\r\nfont") + 2, "caption5 \"Fremd\"\r\n");
    // The text was saved before this click, so a state carried over could come only from the clone
    // made below.
    Click(s, 1);
    Files.LoadText(withExtra);
    // Loading adds to the elements already there: s stays first and the loaded switch is second.
    ASSERT_EQ(Elements().size(), 2u);
    auto* loaded = static_cast<TKXSwitch*>(Elements()[1]);
    auto* clone = static_cast<TKXSwitch*>(s->Clone());
    for (TKXSwitch* copy : {loaded, clone}) {
        EXPECT_EQ(copy->GetSwitchQty(), 3);
        EXPECT_EQ(copy->GetMode(), TKXSwitch::kDipSwitch);
        EXPECT_EQ(copy->GetOrientation(), 1);
        EXPECT_EQ(copy->GetDenom(), "Stufe");
        EXPECT_EQ(copy->Label()->text(), "Stufe");
        EXPECT_EQ(copy->size(), s->size());
        EXPECT_EQ(copy->GetBckGndColor(), 0x102030u);
        EXPECT_EQ(copy->GetFrameWidth(), 2);
        EXPECT_EQ(copy->SwitchAt(2)->Caption(), "S2");
        EXPECT_EQ(copy->SwitchAt(5)->Caption(), "");
        EXPECT_EQ(PressedStates(copy), (std::vector<bool>{true, false, false}));
    }
    EXPECT_EQ(loaded->pos(), QPoint(30, 40));
    // Unlike a loaded switch, a clone does not take over the position.
    EXPECT_EQ(clone->pos(), QPoint(0, 0));
}

TEST_F(SwitchTest, ListingShowsCaptionRowsOfExistingSwitches) {
    TKXSwitch* s = AddSwitch();
    s->SetSwitchQty(4);
    Editor.ShowListing(s->GetListing(), s);
    int shownCaptions = 0;
    TEEEIntFeld* count = nullptr;
    for (TEEEintrag* entry : Editor.ShownListing()->Entries) {
        // Rows of switches that do not exist may be in the listing but hidden, so only rows not
        // hidden are counted.
        if (auto* row = dynamic_cast<TEEEZeichenfeld*>(entry); row != nullptr && !row->isHidden()) {
            ++shownCaptions;
        }
        if (auto* row = dynamic_cast<TEEEIntFeld*>(entry);
            row != nullptr && row->TitleLabel->text() == "Schaltflächen") {
            count = row;
        }
    }
    EXPECT_EQ(shownCaptions, 4);
    // Must stop the test here, since the next line dereferences the row.
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Edit->text(), "4");
}

TEST_F(SwitchTest, LooksFollowTheStates) {
    const QFont font;
    // The empty caption keeps text out of the sampled pixels. The grey falls from 245 near the top
    // to 205 near the bottom, and rows 11 and 12 pin two neighbouring steps.
    const QImage released = TSwitch::ReleasedLook(40, 30, QString(), font, Qt::black);
    EXPECT_EQ(released.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(released.pixelColor(39, 5), QColor(160, 160, 160));
    EXPECT_EQ(released.pixelColor(5, 1), QColor(245, 245, 245));
    EXPECT_EQ(released.pixelColor(5, 11), QColor(221, 221, 221));  // a = 11
    EXPECT_EQ(released.pixelColor(5, 12), QColor(220, 220, 220));
    EXPECT_EQ(released.pixelColor(5, 28), QColor(205, 205, 205));
    const QImage pressed = TSwitch::PressedLook(40, 30, QString(), font, Qt::black);
    EXPECT_EQ(pressed.pixelColor(10, 10), QColor(135, 179, 250));
    // The two outermost columns on either side, 0 and 1 and 38 and 39 of the 40, have colours of
    // their own.
    EXPECT_EQ(pressed.pixelColor(0, 5), QColor(130, 156, 176));
    EXPECT_EQ(pressed.pixelColor(1, 5), QColor(143, 167, 184));
    EXPECT_EQ(pressed.pixelColor(38, 5), QColor(199, 219, 235));
    EXPECT_EQ(pressed.pixelColor(39, 5), QColor(226, 237, 245));
}

}  // namespace
}  // namespace melvort::testing
