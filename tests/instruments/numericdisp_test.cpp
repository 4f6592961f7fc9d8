// The numeric display: value text, caption, layout, section and the refresh path.
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <cmath>
#include <limits>

#include "elements/ElementsFixture.h"
#include "instruments/TickPaint.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"

namespace melvort::testing {
namespace {

using NumericDisp = ElementsTest;

// Checks the numeric display from the number it is given to the pixels it paints. SetValue stores
// a number, and UpdateDisplay or the refresh tick turns it into the value text; a change of
// decimals or unit renews the text by itself. The first tests compare the texts, the layout and
// the saved section. The later ones send values through Receive, count paint events and compare
// rendered images, and the last one edits a display through its listing rows.
struct ShowCase {
    double value;
    int decimal;
    // `decimal` is the largest number of digits after the comma; with `fixed` missing digits are
    // filled with zeros, so 12.3 becomes 12,30 instead of 12,3.
    bool fixed;
    const char* expected;
};

TEST_F(NumericDisp, ShowsTheValueCutToItsDecimals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Surplus digits are cut, not rounded: 1.999 gives 1,99, and -0.5 without decimals keeps its
    // sign as -0. The exponent form starts at 1e15 upwards and is in use at 0.000001, while
    // 0.0000123456 is still shown as 0,00. Fixed decimals are appended even to Nan.
    const ShowCase cases[] = {
        {12.3, 2, false, "12,3"},
        {12.3, 2, true, "12,30"},
        {1.999, 2, false, "1,99"},
        {2.0 / 3.0, 2, false, "0,66"},
        {12, 2, true, "12,00"},
        {12, 0, true, "12"},
        {-0.5, 0, false, "-0"},
        {0.0000123456, 2, false, "0,00"},
        {0.00000123456, 2, false, "1,23E-6"},
        {0.000001, 2, true, "1,00E-6"},
        {1e15, 2, false, "1E15"},
        {1e15, 2, true, "1,00E15"},
        {999999999999999, 2, false, "999999999999999"},
        {nan, 2, false, "Nan"},
        {nan, 2, true, "Nan,00"},
    };
    TKXNumericDisp* d = AddDisplay();
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.expected);
        d->SetDecimal(c.decimal);
        d->SetFixedDecimal(c.fixed);
        d->SetValue(c.value);
        // SetValue alone does not change the text; this call does what the refresh tick does for a
        // running display.
        d->UpdateDisplay();
        EXPECT_EQ(d->ValueText(), QString::fromUtf8(c.expected));
    }
}

TEST_F(NumericDisp, NewDisplayShowsZero) {
    TKXNumericDisp* d = AddDisplay();
    EXPECT_EQ(d->ValueText(), "0");
    EXPECT_EQ(d->GetWidth(), 200);
    EXPECT_EQ(d->GetHeight(), 50);
    EXPECT_EQ(d->GetDecimal(), 2);
    // The display takes part in the refresh list, whereas a new LED does not: it colours itself
    // when its value arrives.
    EXPECT_TRUE(d->InDisplayList);
    EXPECT_EQ(d->TextFont().pointSize(), TKXNumericDisp::LabelFontSize);
}

TEST_F(NumericDisp, UnitIsCutAndAppendedWithoutBlank) {
    TKXNumericDisp* d = AddDisplay();
    // Twelve letters go in and the first ten are kept.
    d->SetUnit("abcdefghijkl");
    EXPECT_EQ(d->GetUnit(), "abcdefghij");
    d->SetUnit("V");
    d->SetValue(12.3);
    d->SetShowUnit(true);
    // Switching the unit on also brings the new value into the text, without a call of
    // UpdateDisplay.
    EXPECT_EQ(d->ValueText(), "12,3V");
    d->SetShowUnit(false);
    EXPECT_EQ(d->ValueText(), "12,3");
}

struct CaptionCase {
    bool showName;
    const char* name;
    bool showSource;
    const char* source;
    const char* expected;
};

TEST_F(NumericDisp, CaptionShowsNameAndInputOnlyWhenAskedAndPresent) {
    // Each part that is shown ends with its own equals sign, so name and input give "U=#5*2=". A
    // part that is empty adds nothing, not even the sign, although it is switched on.
    const CaptionCase cases[] = {
        {true, "U", true, "#5*2", "U=#5*2="}, {true, "U", false, "#5*2", "U="},
        {false, "U", true, "#5*2", "#5*2="},  {true, "", true, "#5*2", "#5*2="},
        {true, "U", true, "", "U="},          {false, "U", false, "#5*2", ""},
    };
    TKXNumericDisp* d = AddDisplay();
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.expected);
        d->SetDenom(c.name);
        d->SetSource(c.source);
        d->SetShowName(c.showName);
        d->SetShowSource(c.showSource);
        EXPECT_EQ(d->NameText(), QString::fromUtf8(c.expected));
    }
}

TEST_F(NumericDisp, LayoutPutsTheValueRightOfTheMeasuredCaption) {
    TKXNumericDisp* d = AddDisplay();
    d->SetDenom("Spannung");
    d->SetShowName(true);
    // The expected width is measured with the display's own font, so the test does not depend on
    // which font is installed. The equals sign is part of the caption and counts too.
    const int captionWidth =
        QFontMetrics(d->TextFont()).horizontalAdvance(QStringLiteral("Spannung="));
    EXPECT_EQ(d->NameRect(), QRect(6, 6, captionWidth, 38));
    // The display is 200x50 with a frame of 6, which leaves 188x38 inside. Caption and value share
    // that width, and with a frame of 10 it shrinks to 180x30.
    EXPECT_EQ(d->ValueRect(), QRect(6 + captionWidth, 6, 188 - captionWidth, 38));

    d->SetFrameWidth(10);
    EXPECT_EQ(d->ValueRect(), QRect(10 + captionWidth, 10, 180 - captionWidth, 30));

    // Wider frames than the caption leaves room for give the value no room, never less.
    d->SetFrameWidth(95);
    EXPECT_EQ(d->ValueRect().width(), 0);

    d->SetFrameWidth(6);
    d->SetWidth(300);
    EXPECT_EQ(d->ValueRect().width(), 288 - captionWidth);
}

TEST_F(NumericDisp, LayoutFollowsResizeWhileTheSheetIsHidden) {
    TKXNumericDisp* d = AddDisplay();
    // Qt puts off the resize event of a hidden widget until it is shown, so the layout must not
    // wait for that event. The new height gives 80 - 2 * 6 = 68.
    First->hide();
    d->SetHeight(80);
    EXPECT_EQ(d->ValueRect().height(), 68);
}

TEST_F(NumericDisp, StringKeepsTheLastNumber) {
    TKXNumericDisp* d = AddDisplay();
    d->SetValue(4.5);
    d->UpdateDisplay();
    // A text is no value for this display: the number set before stays and is shown again at the
    // next update.
    d->SetString("Text");
    d->UpdateDisplay();
    EXPECT_EQ(d->ValueText(), "4,5");
}

TEST_F(NumericDisp, ChangingDecimalsRerendersAtOnce) {
    TKXNumericDisp* d = AddDisplay();
    d->SetValue(1.23456);
    d->UpdateDisplay();
    ASSERT_EQ(d->ValueText(), "1,23");
    // Clears the mark left by the first update, so that the check below sees the one made by
    // SetDecimal.
    d->TakeChanged();
    d->SetDecimal(4);
    // The digits come from the stored number, as the old text 1,23 no longer has them. They are
    // cut again: 1.23456 gives 1,2345 and not 1,2346.
    EXPECT_EQ(d->ValueText(), "1,2345");
    EXPECT_TRUE(d->Changed());
}

TEST_F(NumericDisp, FontGoesToBothLabelsAndIsReadBack) {
    TKXNumericDisp* d = AddDisplay();
    TFontSpec font;
    font.Name = "DejaVu Serif";
    font.Size = 20;
    font.Color = 0x0000FF;
    font.Bold = true;
    font.Underline = true;
    d->SetFont(font);
    // Compares the whole specification, so underline and colour must survive as well as name and
    // size.
    EXPECT_EQ(d->GetFont(), font);
    EXPECT_EQ(d->TextFont().pointSize(), 20);
    EXPECT_TRUE(d->TextFont().bold());
}

TEST_F(NumericDisp, SectionWritesItsKeysInOrder) {
    TKXNumericDisp* d = AddDisplay(120, 48);
    d->SetDenom("U");
    d->SetSource("#5+1");
    const std::string text = Files.SaveText([&](TFileLoad& f) { f.WriteSet(*d->FileSet(), *d); });
    const char* keys[] = {"KXNUMERICDISP\r\n",     "denom \"U\"",
                          "source \"#5+1\"",       "unit",
                          "position x=120 y=48",   "size x=200 y=50",
                          "showName false",        "showSource false",
                          "showUnit false",        "decimal 2",
                          "fixedDecimal false",    "font name=",
                          "bckGndColor $00FFFFFF", "frameColor $00C0C0C0",
                          "framewidth 6"};
    size_t at = 0;
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // The search goes on from the previous key, which makes the order of the list part of the
        // check.
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos);
        at = found;
    }
}

TEST_F(NumericDisp, LoadingASectionCreatesADisplayWithItsKeys) {
    // Keys may be left out: this section names no size, font or colours.
    Files.LoadText(
        "KXNUMERICDISP\r\nsource \"#7\"\r\nunit \"mA\"\r\nposition x=30 y=40\r\n"
        "showUnit true\r\ndecimal 1\r\nframewidth 3\r\n");
    ASSERT_EQ(Elements().size(), 1u);
    auto* d = static_cast<TKXNumericDisp*>(Elements()[0]);
    EXPECT_EQ(d->GetSource(), "#7");
    EXPECT_EQ(d->GetLeft(), 30);
    EXPECT_EQ(d->GetTop(), 40);
    EXPECT_EQ(d->GetFrameWidth(), 3);
    // No value has arrived yet, so the text is the zero of a new display with the loaded unit.
    // That the unit appears shows that unit and showUnit were both applied while loading.
    EXPECT_EQ(d->ValueText(), "0mA");
    // The edit component must have moved along with the display to the loaded position.
    EXPECT_EQ(d->EditComp()->geometry(), d->geometry());
}

TEST_F(NumericDisp, ReceivedValueShowsAtTheNextRefreshTick) {
    TKXNumericDisp* d = AddDisplay();
    d->SetSource("#5+1");
    LeaveEditMode();
    Pass->CompileAll();
    // The message carries 12,3 with a decimal comma and the source adds 1. The text stays "0"
    // until the tick, which then shows 13,3.
    Receive("#5F12,3;");
    EXPECT_EQ(d->ValueText(), "0");
    Pass->RefreshTick();
    EXPECT_EQ(d->ValueText(), "13,3");

    // Of two values within one tick only the second is shown.
    Receive("#5F1;");
    Receive("#5F2;");
    Pass->RefreshTick();
    EXPECT_EQ(d->ValueText(), "3");
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so the widget still paints itself while it is being
        // counted.
        return false;
    }
    int paints = 0;
};

// The display paints its text itself. In a tick the changed displays are repainted together
// with their sheet; a tick that leaves the text as it was paints nothing.
TEST_F(NumericDisp, TickRepaintsOnlyChangedTextsAndShowsThem) {
    TKXNumericDisp* changing = AddDisplay(0, 0);
    TKXNumericDisp* steady = AddDisplay(0, 100);
    changing->SetSource("#5");
    steady->SetSource("#6");
    LeaveEditMode();
    Pass->CompileAll();
    // These hooks put TTickPaint around each tick, so that the repaints of the changed displays
    // are gathered between Begin and End.
    Pass->OnTickStart = [] { TTickPaint::Begin(); };
    Pass->OnTickEnd = [] { TTickPaint::End(); };
    // Paint events left over from creating and compiling are handled here, before the counters
    // exist, and so are not counted.
    QApplication::processEvents();
    const QImage before = changing->grab().toImage();
    PaintCounter changingPaints(changing);
    PaintCounter steadyPaints(steady);

    Receive("#5F888;");
    Pass->RefreshTick();
    QApplication::processEvents();
    EXPECT_EQ(changing->ValueText(), "888");
    // At least one paint is asked for, because the window system may cause more. The other display
    // has received nothing and must stay at zero.
    EXPECT_GE(changingPaints.paints, 1);
    EXPECT_EQ(steadyPaints.paints, 0);
    EXPECT_NE(changing->grab().toImage(), before);

    // grab() above sends the widget a paint event of its own, so the counter starts again from
    // zero.
    changingPaints.paints = 0;
    // The same number gives the same text, and the tick must find nothing to repaint.
    Receive("#5F888;");
    Pass->RefreshTick();
    QApplication::processEvents();
    EXPECT_EQ(changingPaints.paints, 0);

    // Outside a tick a changed text repaints at once (as after a change of decimals).
    changing->SetDecimal(1);
    Receive("#5F0;");
    changing->UpdateDisplay();
    QApplication::processEvents();
    EXPECT_EQ(changing->ValueText(), "0");
    EXPECT_GE(changingPaints.paints, 1);
    EXPECT_EQ(changing->grab().toImage(), before);
}

// The display as painted on an image of the given pixel ratio.
QImage Picture(TKXNumericDisp* d, qreal ratio) {
    // The image has the display's size times `ratio` in pixels. It starts black, so a spot that
    // the display fails to paint would show.
    QImage image(d->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    d->render(&image);
    return image;
}

void Show(TKXNumericDisp* d, double value) {
    // Stores the number and brings it into the text at once, without a tick.
    d->SetValue(value);
    d->UpdateDisplay();
}

// The value is written into the display's picture; whatever was shown before, in whatever
// font, colour, size or pixel ratio, leaves no trace.
TEST_F(NumericDisp, ShownValueLeavesNoTraceOfEarlierOnes) {
    TKXNumericDisp* used = AddDisplay(0, 0);
    TKXNumericDisp* fresh = AddDisplay(0, 100);
    for (qreal ratio : {1.0, 2.0}) {
        // A long number first fills much of the picture, so that any remains of it would stand out
        // behind the short 1,5 that follows.
        Show(used, -88888.888);
        // The returned image is not needed; the call makes the display paint, so that its picture
        // holds the old value before the next change.
        Picture(used, ratio);
        TFontSpec font = used->GetFont();
        font.Size = 12;
        font.Bold = true;
        font.Color = 0x0000ff;
        used->SetFont(font);
        used->SetWidth(150);
        used->SetHeight(40);
        // Paints the old number once more, now in the new font and size, so that 1,5 is written
        // over a picture that already has the final layout.
        Picture(used, ratio);
        Show(used, 1.5);
        fresh->SetFont(font);
        fresh->SetWidth(150);
        fresh->SetHeight(40);
        Show(fresh, 1.5);
        // `fresh` gets the same font, size and value but has never shown the long number, so equal
        // images mean that nothing of it is left in `used`.
        EXPECT_EQ(Picture(used, ratio), Picture(fresh, ratio)) << ratio;
    }
}

// The row of the shown listing whose title is `title`.
template <class Row>
Row* FindRow(const QString& title) {
    for (TEEEintrag* entry : WS().Panel.ShownListing()->Entries) {
        // Rows of another type are passed over even if the title fits. Without a match the result
        // is null, which the callers check before they use the row.
        auto* row = dynamic_cast<Row*>(entry);
        if (row != nullptr && row->TitleLabel->text() == title) {
            return row;
        }
    }
    return nullptr;
}

TEST_F(NumericDisp, ListingRowsEditTheSelectedDisplay) {
    // This first display is there to show that edits go to the selected one; its decimals are
    // checked at the end of the test.
    AddDisplay();
    TKXNumericDisp* d = AddDisplay();
    d->SetDecimal(3);
    Editor.ShowListing(d->GetListing(), d);
    ASSERT_TRUE(Messages.isEmpty());

    auto* decimals = FindRow<TEEEIntFeld>("Nachkommastellen");
    ASSERT_NE(decimals, nullptr);
    EXPECT_EQ(decimals->Edit->text(), "3");
    decimals->Edit->setText("5");
    // setText alone only changes the field; the value reaches the display when the editing is
    // finished.
    decimals->Edit->FinishEditing();
    EXPECT_EQ(d->GetDecimal(), 5);

    auto* frame = FindRow<TEEEIntFeld>("Rahmenbreite");
    ASSERT_NE(frame, nullptr);
    frame->Edit->setText("3");
    frame->Edit->FinishEditing();
    EXPECT_EQ(d->GetFrameWidth(), 3);

    auto* position = FindRow<TEEEIntPaar>("Position");
    ASSERT_NE(position, nullptr);
    // The second field of the pair is the y coordinate, so 40 becomes the top edge.
    position->SecondEdit->setText("40");
    position->SecondEdit->FinishEditing();
    EXPECT_EQ(d->GetTop(), 40);

    auto* unit = FindRow<TEEEZeichenUAuswahl>("Einheit");
    ASSERT_NE(unit, nullptr);
    unit->Edit->setText("mV");
    unit->Edit->FinishEditing();
    // This row combines a text field and a check box. The box takes effect when it is switched,
    // without a call of FinishEditing.
    unit->Check->setChecked(true);
    EXPECT_EQ(d->GetUnit(), "mV");
    EXPECT_TRUE(d->GetShowUnit());
    EXPECT_EQ(d->ValueText(), "0mV");

    // The other display is untouched.
    EXPECT_EQ(static_cast<TKXNumericDisp*>(Elements()[0])->GetDecimal(), 2);
}

}  // namespace
}  // namespace melvort::testing
