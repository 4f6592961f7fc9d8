// The LED: colour by value, immediate colouring from any thread, numbered colours in the panel
// and the section, the caption.
#include <QCoreApplication>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "elements/ElementsFixture.h"
#include "instruments/Led.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

// Checks how an LED turns its value into a colour and how that colour reaches the lamp, the
// property panel and the saved section. The tests take an LED from AddLed, set it up through its
// setters and compare the stored background colour or the pixel that PaintedLamp reads. Section
// gives the saved text that the file tests search or load again, and LightColorRow finds the panel
// row of one light colour. The thread tests join the sender before they call processEvents,
// because a colour set on another thread is applied when the user-interface thread handles its
// events.
class Led : public ElementsTest {
  protected:
    // An LED created like the add button "LED" does.
    TKXled* AddLed() {
        // The class is looked up by its section name and creates the element itself, so the cast
        // holds as long as that name belongs to TKXled.
        return static_cast<TKXled*>(Ws->Classes.Find(TKXled::SectionName)->ElemCreate());
    }

    // The colour painted in the middle of the lamp.
    static TColor PaintedLamp(TKXled* led) {
        // grab() renders the widget right away, without the event loop. A caption would be painted
        // over the middle too, so the tests that read this pixel leave the caption off.
        const QImage image = led->grab().toImage();
        return FromQColor(image.pixelColor(led->width() / 2, led->height() / 2));
    }

    std::string Section(TKXled* led) {
        return Files.SaveText([&](TFileLoad& f) { f.WriteSet(*led->FileSet(), *led); });
    }

    // The row of the shown listing that edits light colour `index`.
    static TEEEFarbe* LightColorRow(int index) {
        for (TEEEintrag* entry : WS().Panel.ShownListing()->Entries) {
            auto* row = dynamic_cast<TEEEFarbe*>(entry);
            // Index 0 is not a light colour: asking for 0 or less finds no row, even if a colour
            // row carries that index.
            if (row != nullptr && row->Index == index && index > 0) {
                return row;
            }
        }
        return nullptr;
    }
};

// `colorIndex` points into DefaultColors(): 0 is the night colour, 1 to 10 are the light colours.
struct ColorCase {
    int count;
    double value;
    int colorIndex;
};

TEST_F(Led, ValueSelectsTheColourThatIsPainted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The value is rounded up and limited to the colour count: with 3 colours 1.2 gives 2, 99
    // gives 3 and -4 gives 0. A tiny excess over a whole number is ignored, so 1.0000005 stays 1
    // while 1.0000015 becomes 2. NaN selects the last colour in use.
    const ColorCase cases[] = {
        {1, 0, 0},   {1, 0.3, 1},  {1, 7, 1},     {3, 1, 1},          {3, 1.2, 2},
        {3, 2, 2},   {3, 2.5, 3},  {3, 99, 3},    {3, -4, 0},         {3, 0.0000005, 0},
        {3, nan, 3}, {10, 10, 10}, {10, 9.5, 10}, {10, 1.0000005, 1}, {3, 1.0000015, 2},
    };
    TKXled* led = AddLed();
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << " value " << c.value);
        // The count is set first because it limits the index that the value may reach.
        led->SetColorQty(c.count);
        led->SetValue(c.value);
        EXPECT_EQ(led->GetBckGndColor(), TKXled::DefaultColors()[c.colorIndex]);
        EXPECT_EQ(PaintedLamp(led), TKXled::DefaultColors()[c.colorIndex]);
    }
}

TEST_F(Led, NewLedShowsTheNightColourInItsFrame) {
    TKXled* led = AddLed();
    EXPECT_EQ(led->size(), QSize(50, 50));
    EXPECT_EQ(led->GetColorQty(), 1);
    EXPECT_FALSE(led->InDisplayList);
    // The frame takes 6 pixels on each side, which leaves 50 - 2 * 6 = 38 for the lamp. Column 2
    // therefore lies in the frame and column 6 is the first of the lamp.
    EXPECT_EQ(led->LampRect(), QRect(6, 6, 38, 38));
    const QImage image = led->grab().toImage();
    EXPECT_EQ(FromQColor(image.pixelColor(2, 25)), TKXElement::DefaultFrameColor);
    EXPECT_EQ(FromQColor(image.pixelColor(6, 25)), Rgb(34, 17, 0));
}

TEST_F(Led, ColourCountIsClamped) {
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}, {10, 10}, {12, 10}};
    TKXled* led = AddLed();
    for (const auto& [given, kept] : cases) {
        led->SetColorQty(given);
        EXPECT_EQ(led->GetColorQty(), kept) << given;
    }
}

TEST_F(Led, ChangingTheShownColourRecoloursAtOnce) {
    TKXled* led = AddLed();
    led->SetValue(1);
    ASSERT_EQ(PaintedLamp(led), Rgb(19, 241, 7));
    // SetLightColor takes no index; the current index decides which light colour it changes. Index
    // 1 is the colour shown at value 1, so the lamp has to follow.
    SetCurrentIndex(1);
    led->SetLightColor(Rgb(0, 0, 200));
    EXPECT_EQ(PaintedLamp(led), Rgb(0, 0, 200));
    // The edit component keeps a picture of its own, which must be renewed together with the lamp.
    EXPECT_EQ(FromQColor(led->EditComp()->Picture().toImage().pixelColor(25, 25)), Rgb(0, 0, 200));
    led->SetNightColor(Rgb(1, 2, 3));
    led->SetValue(0);
    EXPECT_EQ(PaintedLamp(led), Rgb(1, 2, 3));
}

TEST_F(Led, ResetShowsTheNightColour) {
    TKXled* led = AddLed();
    led->SetValue(1);
    ResetAllValues();
    EXPECT_EQ(led->GetBckGndColor(), Rgb(34, 17, 0));
}

TEST_F(Led, ReceivedValueColoursWithoutWaitingForTheTick) {
    TKXled* led = AddLed();
    led->SetColorQty(3);
    led->SetSource("#5");
    LeaveEditMode();
    Pass->CompileAll();
    // The source is compiled before the message arrives. No RefreshTick stands between Receive and
    // the check, so the colour must come from the reception itself.
    Receive("#5F2;");
    EXPECT_EQ(led->GetBckGndColor(), Rgb(255, 0, 0));
}

TEST_F(Led, ValuesFromAnotherThreadArePaintedByTheUserInterfaceThread) {
    TKXled* led = AddLed();
    led->SetColorQty(3);
    std::thread receiver([led] {
        // The loop queues many changes between night colour, colour 1 and colour 2; the value set
        // after it is the one that must remain once the events are handled.
        for (int i = 0; i < 1000; ++i) {
            led->SetValue(i % 3);
        }
        led->SetValue(2);
    });
    // After the join no more values can arrive, so the checks before and after processEvents see a
    // settled state.
    receiver.join();
    // Nothing is applied outside the user-interface thread.
    EXPECT_EQ(led->GetBckGndColor(), Rgb(34, 17, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(led->GetBckGndColor(), Rgb(255, 0, 0));

    // A second round shows that handling the first queued colour leaves the LED able to queue
    // another one.
    std::thread again([led] { led->SetValue(3); });
    again.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(led->GetBckGndColor(), Rgb(255, 255, 0));
}

TEST_F(Led, QueuedColourOfADeletedLedIsDropped) {
    TKXled* led = AddLed();
    std::thread receiver([led] { led->SetValue(1); });
    receiver.join();
    // The colour is still queued when the LED goes. Handling events afterwards must not reach the
    // freed object, and the deleted LED must have left the element list.
    delete led;
    QCoreApplication::processEvents();
    EXPECT_TRUE(Elements().empty());
}

struct CaptionCase {
    bool showDenom;
    bool showSource;
    const char* expected;
};

TEST_F(Led, CaptionShowsNameAndInput) {
    // The equals sign belongs to the input part: it appears with the source even when the name is
    // hidden, and a name alone has none.
    const CaptionCase cases[] = {
        {true, true, "Pumpe=#5"}, {true, false, "Pumpe"}, {false, true, "=#5"}, {false, false, ""}};
    TKXled* led = AddLed();
    led->SetDenom("Pumpe");
    led->SetSource("#5");
    for (const CaptionCase& c : cases) {
        led->SetShowDenom(c.showDenom);
        led->SetShowSource(c.showSource);
        EXPECT_EQ(led->CaptionText(), QString::fromUtf8(c.expected));
    }
}

TEST_F(Led, CaptionIsPaintedOverTheLampInItsFontColour) {
    TKXled* led = AddLed();
    led->SetWidth(120);
    led->SetHeight(60);
    TFontSpec font = led->GetFont();
    font.Size = 20;
    font.Bold = true;
    font.Color = Rgb(255, 255, 255);
    led->SetFont(font);
    led->SetDenom("WWW");
    led->SetShowDenom(true);
    const QImage image = led->grab().toImage();
    int white = 0;
    // Row 30 is the middle of the 60 pixel high LED, and x runs from 6 to 113, the lamp's width
    // inside the frame. Smoothed glyph edges are not pure white, so a handful of exact matches is
    // enough.
    for (int x = 6; x < 114; ++x) {
        white += FromQColor(image.pixelColor(x, 30)) == Rgb(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(white, 5);
    // Away from the text the lamp shows.
    EXPECT_EQ(FromQColor(image.pixelColor(8, 8)), Rgb(34, 17, 0));
}

TEST_F(Led, PanelShowsTheRowsOfTheColoursInUse) {
    TKXled* led = AddLed();
    led->SetColorQty(3);
    Editor.ShowListing(led->GetListing(), led);
    // Rows for all ten colours exist whatever the count is; those above the count are merely
    // hidden. isHidden() reports the row's own state and does not depend on whether its parents
    // are on screen.
    for (int i = 1; i <= 10; ++i) {
        ASSERT_NE(LightColorRow(i), nullptr) << i;
        EXPECT_EQ(LightColorRow(i)->isHidden(), i > 3) << i;
    }
    EXPECT_EQ(LightColorRow(3)->TitleLabel->text(), "Leuchtfarbe (=3)");
    // The visible rows are stacked without gaps.
    EXPECT_EQ(LightColorRow(2)->y(), LightColorRow(1)->y() + LightColorRow(1)->height());

    // Each row edits its own colour.
    LightColorRow(3)->Edit->setText("$000000FF");
    LightColorRow(3)->Edit->FinishEditing();
    EXPECT_EQ(led->Color(3), Rgb(255, 0, 0));
    EXPECT_EQ(led->Color(2), Rgb(255, 0, 0));
    LightColorRow(2)->Edit->setText("$00010203");
    LightColorRow(2)->Edit->FinishEditing();
    EXPECT_EQ(led->Color(2), 0x010203u);
    EXPECT_EQ(led->Color(3), Rgb(255, 0, 0));

    // A count typed into the panel is clamped and shows the rows at once.
    auto* count = dynamic_cast<TEEEIntFeld*>(Editor.ShownListing()->Entries[8]);
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->TitleLabel->text(), "Anzahl Farben");
    count->Edit->setText("12");
    count->Edit->FinishEditing();
    EXPECT_EQ(led->GetColorQty(), 10);
    EXPECT_FALSE(LightColorRow(10)->isHidden());

    // Another LED in the panel brings its own count.
    TKXled* other = AddLed();
    // The rows now serve a new LED with one colour, so row 2 must be hidden again although the LED
    // before it had ten.
    Editor.ShowListing(other->GetListing(), other);
    EXPECT_TRUE(LightColorRow(2)->isHidden());
}

TEST_F(Led, SectionWritesOnlyTheColoursInUse) {
    TKXled* led = AddLed();
    led->SetColorQty(2);
    const std::string text = Section(led);
    // The default Rgb(19, 241, 7) is written as 07 F1 13, blue first and red last.
    EXPECT_NE(text.find("ledColor1 $0007F113"), std::string::npos);
    EXPECT_NE(text.find("ledColor2 $000000FF"), std::string::npos);
    EXPECT_EQ(text.find("ledColor3"), std::string::npos);
    const char* keys[] = {
        "KXLED\r\n", "denom",          "source",     "showDenom false",  "showSource false",
        "position",  "size x=50 y=50", "colorQty 2", "ledOff $00001122", "ledColor1",
        "ledColor2", "font name=",     "frameColor", "framewidth 6"};
    size_t at = 0;
    for (const char* key : keys) {
        // Each search starts where the previous key was found, so a key written too early is not
        // found and the order is checked as well.
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
}

// The keys are the class's, shared by all LEDs: each LED's section still writes the colours
// of its own count, whichever LED changed its count last.
TEST_F(Led, EachSectionWritesTheColoursOfItsOwnCount) {
    TKXled* three = AddLed();
    TKXled* one = AddLed();
    three->SetColorQty(3);
    // The smaller count is set last: if the count were shared, the section of `three` would lose
    // ledColor2 and ledColor3.
    one->SetColorQty(1);
    const std::string threeText = Section(three);
    EXPECT_NE(threeText.find("ledColor3"), std::string::npos);
    EXPECT_EQ(threeText.find("ledColor4"), std::string::npos);
    const std::string oneText = Section(one);
    EXPECT_NE(oneText.find("ledColor1"), std::string::npos);
    EXPECT_EQ(oneText.find("ledColor2"), std::string::npos);
}

TEST_F(Led, ReadingAppliesEveryColourKeyWhateverTheCount) {
    // The count of 1 comes first and must not stop ledColor7 and ledColor10 from being stored.
    // Colour 9 has no key here and keeps its default.
    Files.LoadText(
        "KXLED\r\ncolorQty 1\r\nledColor1 $00000001\r\nledColor7 $00000007\r\n"
        "ledColor10 $0000000A\r\n");
    ASSERT_EQ(Elements().size(), 1u);
    auto* led = static_cast<TKXled*>(Elements()[0]);
    EXPECT_EQ(led->Color(1), 1u);
    EXPECT_EQ(led->Color(7), 7u);
    EXPECT_EQ(led->Color(10), 10u);
    EXPECT_EQ(led->Color(9), Rgb(0, 128, 0));
}

struct RoundTripCase {
    const char* name;
    // Brings a new LED into the state that is to survive saving and loading.
    std::function<void(TKXled&)> setUp;
};

TEST_F(Led, SectionRoundTripGivesTheSameBytes) {
    const RoundTripCase cases[] = {
        {"defaults", [](TKXled&) {}},
        {"all ten colours",
         [](TKXled& l) {
             l.SetColorQty(10);
             for (int i = 0; i <= 10; ++i) {
                 // Each index gets its own colour, so swapped keys would change the bytes. The
                 // components stay in range up to i = 10, which gives (200, 55, 10).
                 l.SetColor(i, Rgb(i * 20, 255 - i * 20, i));
             }
         }},
        {"caption, font and frame",
         [](TKXled& l) {
             l.SetDenom("Ölpumpe");
             l.SetSource("#5>2");
             l.SetShowDenom(true);
             l.SetShowSource(true);
             l.SetLeft(420);
             l.SetTop(30);
             l.SetWidth(80);
             l.SetHeight(40);
             TFontSpec font = l.GetFont();
             font.Size = 14;
             font.Italic = true;
             font.Color = Rgb(10, 20, 30);
             l.SetFont(font);
             l.SetFrameColor(Rgb(1, 2, 3));
             l.SetFrameWidth(2);
         }},
        {"three colours, seven stored",
         [](TKXled& l) {
             // Colour 7 is changed while it is in use and then falls outside the count of 3. The
             // section leaves it out, so the copy does not receive it, yet both sections have the
             // same bytes.
             l.SetColorQty(7);
             l.SetColor(7, Rgb(7, 7, 7));
             l.SetColorQty(3);
             l.SetColor(3, Rgb(3, 3, 3));
         }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKXled* led = AddLed();
        c.setUp(*led);
        const std::string first = Section(led);
        // LEDs of earlier cases stay on the sheet, so the test expects one more element than
        // before and takes the last one as the copy.
        const size_t before = Elements().size();
        Files.LoadText(first);
        ASSERT_EQ(Elements().size(), before + 1);
        auto* copy = static_cast<TKXled*>(Elements().back());
        EXPECT_EQ(Section(copy), first);
        EXPECT_EQ(copy->CaptionText(), led->CaptionText());
    }
}

TEST_F(Led, CloneCopiesEveryColour) {
    TKXled* led = AddLed();
    led->SetColorQty(2);
    // Colour 5 lies outside the count of 2. A clone must carry it all the same, unlike a section,
    // which writes the colours in use.
    led->SetColor(5, Rgb(5, 5, 5));
    led->SetColor(2, Rgb(2, 2, 2));
    auto* copy = static_cast<TKXled*>(led->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetColorQty(), 2);
    EXPECT_EQ(copy->Color(2), Rgb(2, 2, 2));
    EXPECT_EQ(copy->Color(5), Rgb(5, 5, 5));
}

}  // namespace
}  // namespace melvort::testing
