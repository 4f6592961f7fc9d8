// The string send element: the command it sends, its layout with and without the label, and
// its section.
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "instruments/StringSend.h"

namespace melvort::testing {
namespace {

// Checks the element that sends a typed text to an output channel. Create makes the element,
// AddSender sets its output, and after StartRun a click on the button or the Enter key sends the
// command to the fake port, which records it. Each attempt also leaves an indicator colour: green
// for sent, red for no output, yellow for no connection. The remaining tests need no port and
// check the layout around the optional label and the saved section.
class StringSendTest : public ControlsTest {
  protected:
    TKXStringSend* AddSender(const std::string& source = "#5") {
        auto* s = Create<TKXStringSend>();
        s->SetSource(source);
        return s;
    }
};

TEST_F(StringSendTest, NewElementHasAnEmptyFieldAndASendButton) {
    TKXStringSend* s = AddSender();
    EXPECT_EQ(s->geometry(), QRect(0, 0, 200, 50));
    EXPECT_EQ(s->InputKind, kOutput);
    EXPECT_TRUE(s->TextField()->text().isEmpty());
    // Asks for visibility relative to the element, so the result does not depend on whether the
    // window itself is shown.
    EXPECT_FALSE(s->Label()->isVisibleTo(s));
    EXPECT_FALSE(s->SendButton()->icon().isNull());
}

struct SendCase {
    const char* text;
    bool enter;
    const char* sent;
};

// The text goes out unescaped between "#5S" and the closing semicolon, so "a;b#c" becomes
// "#5Sa;b#c;". An empty field still sends "#5S;", and umlauts are sent as UTF-8.
TEST_F(StringSendTest, ButtonAndEnterSendTheTextAsTyped) {
    const SendCase cases[] = {
        {"Test12", true, "#5STest12;"}, {"Test12", false, "#5STest12;"}, {"", false, "#5S;"},
        {"a;b#c", true, "#5Sa;b#c;"},   {"Grüße", false, "#5SGrüße;"},
    };
    FakePort& port = AddPort();
    TKXStringSend* s = AddSender("#5");
    StartRun(true);
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied before each case, so the comparison also fails if one action sends twice.
        port.sent.clear();
        s->TextField()->setText(QString::fromUtf8(c.text));
        if (c.enter) {
            QTest::keyClick(s->TextField(), Qt::Key_Return);
        } else {
            QTest::mouseClick(s->SendButton(), Qt::LeftButton);
        }
        EXPECT_EQ(port.sent, std::vector<std::string>{c.sent});
        EXPECT_EQ(s->TextField()->text(), QString::fromUtf8(c.text));  // the text stays
    }
    // Indicators add up over the loop: five cases give five green ones.
    EXPECT_EQ(Indicators(s), std::vector<QColor>(std::size(cases), kIndicatorGreen));
}

// The first click is made while still connected, so its red can only come from the missing output.
// The connection is dropped afterwards for the second element, whose output is valid.
TEST_F(StringSendTest, NoOutputIsRedAndNoConnectionYellow) {
    FakePort& port = AddPort();
    TKXStringSend* noOutput = AddSender("");
    TKXStringSend* offline = AddSender("#5");
    StartRun(true);
    QTest::mouseClick(noOutput->SendButton(), Qt::LeftButton);
    EXPECT_EQ(Indicators(noOutput), std::vector<QColor>{kIndicatorRed});
    Terminal.Connected = false;
    QTest::mouseClick(offline->SendButton(), Qt::LeftButton);
    EXPECT_EQ(Indicators(offline), std::vector<QColor>{kIndicatorYellow});
    EXPECT_TRUE(port.sent.empty());
}

// With a frame of 2 the box is 200 - 4 = 196 by 50 - 4 = 46, and the field sits one pixel inside
// it. The button reaches one pixel into the frame and shares column 151 with the field's right
// edge.
TEST_F(StringSendTest, LayoutWithoutAndWithTheLabel) {
    TKXStringSend* s = AddSender("#5");
    s->SetFrameWidth(2);
    EXPECT_EQ(s->TextBox()->geometry(), QRect(2, 2, 196, 46));
    EXPECT_EQ(s->TextField()->geometry(), QRect(3, 3, 149, 44));
    EXPECT_EQ(s->SendButton()->geometry(), QRect(151, 1, 48, 48));

    // An empty name still reserves the band.
    const int band = Ws->TextMeasure.TextHeight(s->Label()->font());
    s->SetShowName(true);
    EXPECT_EQ(s->LabelBand(), band);
    EXPECT_EQ(s->Label()->text(), "");
    // The box moves below the frame, the label band and a gap of 5.
    EXPECT_EQ(s->TextBox()->y(), 2 + band + 5);

    s->SetDenom("Sollwert");
    // The space after the name is there even without an input, so "=> #5" can follow directly.
    EXPECT_EQ(s->Label()->text(), "Sollwert ");
    s->SetShowSource(true);
    EXPECT_EQ(s->Label()->text(), "Sollwert => #5");
    s->SetShowName(false);
    EXPECT_EQ(s->Label()->text(), "=> #5");
    s->SetShowSource(false);
    // With both parts off the band disappears and the box returns to its first geometry.
    EXPECT_EQ(s->LabelBand(), 0);
    EXPECT_EQ(s->TextBox()->geometry(), QRect(2, 2, 196, 46));
}

TEST_F(StringSendTest, SectionRoundTripAndClone) {
    TKXStringSend* s = AddSender("#12");
    s->SetDenom("Befehl");
    s->SetShowName(true);
    s->SetEditText("Start jetzt");
    s->SetEditBackColor(0x00FFEE);
    s->SetBckGndColor(0x101010);
    s->SetLeft(7);
    s->SetTop(9);
    const std::string text = SectionText(*s);
    // Compares the whole list, so a missing, extra or moved key fails.
    EXPECT_EQ(KeyNames(text),
              (std::vector<std::string>{"denom", "source", "showName", "showSource", "position",
                                        "size", "font", "bckGndColor", "editBackColor",
                                        "frameColor", "framewidth", "edittext"}));
    Files.LoadText(text);
    auto* loaded = dynamic_cast<TKXStringSend*>(Elements().back());
    ASSERT_NE(loaded, nullptr);
    auto* clone = static_cast<TKXStringSend*>(s->Clone());
    // Loaded and cloned elements must agree on all the settings checked here; only the position
    // differs.
    for (TKXStringSend* copy : {loaded, clone}) {
        EXPECT_EQ(copy->GetSource(), "#12");
        EXPECT_EQ(copy->GetEditText(), "Start jetzt");
        EXPECT_EQ(copy->GetEditBackColor(), 0x00FFEEu);
        EXPECT_EQ(copy->GetBckGndColor(), 0x101010u);
        EXPECT_TRUE(copy->GetShowName());
        EXPECT_EQ(copy->Label()->text(), "Befehl ");
    }
    EXPECT_EQ(loaded->pos(), QPoint(7, 9));
    // Loading restores the saved position, while a clone does not take over the original's 7, 9.
    EXPECT_EQ(clone->pos(), QPoint(0, 0));
}

}  // namespace
}  // namespace melvort::testing
