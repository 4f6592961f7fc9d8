// The button: its face and layout, its section, and what a click, press or release sends.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Fakes.h"
#include "core/PortList.h"
#include "elements/ElementsFixture.h"
#include "instruments/Anim.h"
#include "instruments/Button.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"
#include "properties/QtConvert.h"

namespace melvort::testing {
namespace {

const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

class Button : public ElementsTest {
  protected:
    // A button created like the add button "Taster" does.
    TKXButton* NewButton() {
        return static_cast<TKXButton*>(Ws->Classes.Find(TKXButton::SectionName)->ElemCreate());
    }
    TKXButton* AddButton(const std::string& source = "#5") {
        TKXButton* b = NewButton();
        b->SetSource(source);
        return b;
    }

    // One port that records what it is given.
    FakePort& AddPort(bool filter = false, int from = 50, int to = 999) {
        Terminal.SetPortList(&Ports);
        return *static_cast<FakePort*>(Ports.Add(std::make_unique<FakePort>(filter, from, to)));
    }

    // The run page: the inputs compiled, the interfaces connected or not.
    void StartRun(bool connected) {
        LeaveEditMode();
        Pass->CompileAll();
        Terminal.Connected = connected;
    }

    // The colours of the send indicators running on the button, oldest first.
    static std::vector<QColor> Indicators(const TKXButton* b) {
        std::vector<QColor> colors;
        for (const TAnim* anim : b->findChildren<TAnim*>()) {
            if (anim->Bar() != nullptr) {
                colors.push_back(anim->Bar()->palette().color(QPalette::Window));
            }
        }
        return colors;
    }

    TPortList Ports;
};

TEST_F(Button, NewButtonIsAGreyOutputReadingStart) {
    TKXButton* b = NewButton();
    EXPECT_EQ(b->InputKind, kOutput);
    EXPECT_EQ(b->geometry(), QRect(0, 0, 100, 50));
    EXPECT_EQ(b->GetBckGndColor(), Rgb(112, 112, 112));
    EXPECT_FALSE(b->InDisplayList);
    EXPECT_FALSE(b->Streaming);
    EXPECT_FALSE(b->GetDoubleNotify());
    EXPECT_EQ(b->PushButton()->text(), "Start");
    EXPECT_EQ(b->EditComp()->geometry(), b->geometry());
}

TEST_F(Button, StartStaysUntilNameSourceOrAFlagIsSet) {
    const std::vector<std::function<void(TKXButton&)>> firstChanges = {
        [](TKXButton& b) { b.SetDenom("Pumpe"); },
        [](TKXButton& b) { b.SetSource("#5"); },
        [](TKXButton& b) { b.SetShowDenom(false); },
        [](TKXButton& b) { b.SetShowSource(false); },
    };
    for (size_t i = 0; i < firstChanges.size(); ++i) {
        SCOPED_TRACE(i);
        TKXButton* b = NewButton();
        ASSERT_EQ(b->PushButton()->text(), "Start");
        b->SetDoubleNotify(true);
        b->SetFrameWidth(3);
        EXPECT_EQ(b->PushButton()->text(), "Start");
        firstChanges[i](*b);
        EXPECT_EQ(b->PushButton()->text(), "");
    }
}

struct CaptionCase {
    bool showDenom;
    bool showSource;
    const char* expected;
};

TEST_F(Button, CaptionShowsNameAndOutputAsAsked) {
    const CaptionCase cases[] = {
        {true, true, "Pumpe =#5"},
        {true, false, "Pumpe"},
        {false, true, "=#5"},
        {false, false, ""},
    };
    TKXButton* b = AddButton("#5");
    b->SetDenom("Pumpe");
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.expected);
        b->SetShowDenom(c.showDenom);
        b->SetShowSource(c.showSource);
        EXPECT_EQ(b->PushButton()->text(), QString::fromUtf8(c.expected));
    }
    // Name and output changes show at once.
    b->SetShowDenom(true);
    b->SetShowSource(true);
    b->SetSource("#12");
    EXPECT_EQ(b->PushButton()->text(), "Pumpe =#12");
    b->SetDenom("Lüfter");
    EXPECT_EQ(b->PushButton()->text(), "Lüfter =#12");
}

struct LayoutCase {
    int frameWidth;
    int width;
    int height;
    QRect inner;
};

TEST_F(Button, PushButtonFillsTheFrameLessOnePixel) {
    const LayoutCase cases[] = {
        {6, 100, 50, QRect(5, 5, 90, 40)},
        {1, 100, 50, QRect(0, 0, 100, 50)},  // covers the element exactly
        {4, 100, 50, QRect(3, 3, 94, 44)},   // inset by 3 on every side
        {4, 160, 30, QRect(3, 3, 154, 24)},
        {0, 100, 50, QRect(-1, -1, 102, 52)},
    };
    TKXButton* b = AddButton();
    EXPECT_EQ(b->PushButton()->geometry(), QRect(5, 5, 90, 40));
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.frameWidth);
        b->SetFrameWidth(c.frameWidth);
        b->SetWidth(c.width);
        b->SetHeight(c.height);
        EXPECT_EQ(b->PushButton()->geometry(), c.inner);
    }
}

TEST_F(Button, EditModeImageTakesTheMouseInsteadOfThePushButton) {
    TKXButton* b = AddButton();
    b->SetLeft(40);
    b->SetTop(30);
    const QPoint centre = b->geometry().center();
    EXPECT_EQ(First->Content()->childAt(centre), b->EditComp());
    LeaveEditMode();
    EXPECT_EQ(First->Content()->childAt(centre), b->PushButton());
}

TEST_F(Button, FontAndTextColourGoToThePushButton) {
    TKXButton* b = AddButton();
    TFontSpec font;
    font.Name = "DejaVu Serif";
    font.Size = 14;
    font.Color = Rgb(0, 0, 255);
    font.Italic = true;
    b->SetFont(font);
    EXPECT_EQ(b->GetFont(), font);
    EXPECT_EQ(b->PushButton()->font().pointSize(), 14);
    EXPECT_TRUE(b->PushButton()->font().italic());
    EXPECT_EQ(b->PushButton()->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
}

TEST_F(Button, NormalModeClickSendsOne) {
    FakePort& port = AddPort();
    TKXButton* b = AddButton("#5");
    StartRun(true);

    // Pressing alone sends nothing; the click on release does.
    QTest::mousePress(b->PushButton(), Qt::LeftButton);
    EXPECT_TRUE(port.sent.empty());
    EXPECT_TRUE(Indicators(b).empty());
    QTest::mouseRelease(b->PushButton(), Qt::LeftButton);
    EXPECT_EQ(port.sent, std::vector<std::string>{"#5F1;"});
    EXPECT_EQ(Indicators(b), std::vector<QColor>{kGreen});

    // A click with the keyboard sends too.
    QTest::keyClick(b->PushButton(), Qt::Key_Space);
    EXPECT_EQ(port.sent, (std::vector<std::string>{"#5F1;", "#5F1;"}));
    EXPECT_EQ(Indicators(b).size(), 2u);
}

TEST_F(Button, OnOffModePressSendsOneAndReleaseZero) {
    FakePort& port = AddPort();
    TKXButton* b = AddButton("#5");
    b->SetDoubleNotify(true);
    StartRun(true);

    QTest::mousePress(b->PushButton(), Qt::LeftButton);
    EXPECT_EQ(port.sent, std::vector<std::string>{"#5F1;"});
    QTest::mouseRelease(b->PushButton(), Qt::LeftButton);
    EXPECT_EQ(port.sent, (std::vector<std::string>{"#5F1;", "#5F0;"}));
    EXPECT_EQ(Indicators(b), (std::vector<QColor>{kGreen, kGreen}));

    // Any mouse button; the keyboard's click sends nothing.
    port.sent.clear();
    QTest::mouseClick(b->PushButton(), Qt::RightButton);
    EXPECT_EQ(port.sent, (std::vector<std::string>{"#5F1;", "#5F0;"}));
    port.sent.clear();
    QTest::keyClick(b->PushButton(), Qt::Key_Space);
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(Indicators(b).size(), 4u);
}

struct ChannelCase {
    const char* source;
    const char* on;
    const char* off;
};

TEST_F(Button, CommandNamesTheChannelWithoutLeadingZeros) {
    const ChannelCase cases[] = {
        {"#0", "#0F1;", "#0F0;"},
        {"#007", "#7F1;", "#7F0;"},
        {" #42 ", "#42F1;", "#42F0;"},
        {"#999", "#999F1;", "#999F0;"},
    };
    FakePort& port = AddPort();
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.source);
        TKXButton* b = AddButton(c.source);
        b->SetDoubleNotify(true);
        StartRun(true);
        port.sent.clear();
        QTest::mouseClick(b->PushButton(), Qt::LeftButton);
        EXPECT_EQ(port.sent, (std::vector<std::string>{c.on, c.off}));
        delete b;
    }
}

TEST_F(Button, NotConnectedShowsYellowAndSendsNothing) {
    FakePort& port = AddPort();
    TKXButton* b = AddButton("#5");
    StartRun(false);
    QTest::mouseClick(b->PushButton(), Qt::LeftButton);
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(Indicators(b), std::vector<QColor>{kYellow});
}

TEST_F(Button, NoPortTakingTheChannelShowsYellow) {
    FakePort& port = AddPort(true, 100, 200);
    TKXButton* b = AddButton("#60");
    StartRun(true);
    QTest::mouseClick(b->PushButton(), Qt::LeftButton);
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(Indicators(b), std::vector<QColor>{kYellow});
}

TEST_F(Button, NoValidOutputShowsRedAndSendsNothing) {
    const char* sources[] = {"", "  ", "#5*2", "#5+#6", "sin(#5)", "5", "#", "abc"};
    FakePort& port = AddPort();
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        for (bool onOff : {false, true}) {
            TKXButton* b = AddButton(source);
            b->SetDoubleNotify(onOff);
            StartRun(true);
            QTest::mouseClick(b->PushButton(), Qt::LeftButton);
            EXPECT_TRUE(port.sent.empty());
            const std::vector<QColor> expected(onOff ? 2 : 1, kRed);
            EXPECT_EQ(Indicators(b), expected);
            delete b;
        }
    }
}

TEST_F(Button, IndicatorSlidesAlongTheTopAndGoes) {
    AddPort();
    TKXButton* b = AddButton("#5");
    StartRun(true);
    QTest::mouseClick(b->PushButton(), Qt::LeftButton);
    const QList<TAnim*> anims = b->findChildren<TAnim*>();
    ASSERT_EQ(anims.size(), 1);
    QPointer<TAnim> anim = anims.front();
    // Stacked above the push button, not hidden behind it.
    EXPECT_GT(b->children().indexOf(anim->Bar()), b->children().indexOf(b->PushButton()));
    EXPECT_EQ(anim->Bar()->geometry(), QRect(20, 0, 40, 6));
    EXPECT_TRUE(QTest::qWaitFor([&] { return anim.isNull(); }, 2000));
}

TEST_F(Button, SectionRoundTripAndClone) {
    TKXButton* b = AddButton("#17");
    b->SetDenom("Pumpe");
    b->SetShowDenom(true);
    b->SetShowSource(true);
    b->SetLeft(120);
    b->SetTop(48);
    b->SetWidth(140);
    b->SetHeight(60);
    b->SetDoubleNotify(true);
    TFontSpec font;
    font.Name = "DejaVu Serif";
    font.Size = 12;
    font.Color = Rgb(200, 10, 20);
    font.Bold = true;
    b->SetFont(font);
    b->SetFrameColor(0x123456);
    b->SetFrameWidth(3);

    const std::string text = Files.SaveText([&](TFileLoad& f) { f.WriteSet(*b->FileSet(), *b); });
    const char* keys[] = {
        "KXBUTTON\r\n",    "denom \"Pumpe\"",      "source \"#17\"",  "showDenom true",
        "showSource true", "position x=120 y=48",  "size x=140 y=60", "doubleNotify true",
        "font name=",      "frameColor $00123456", "framewidth 3"};
    size_t at = 0;
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos);
        at = found;
    }
    EXPECT_EQ(text.find("bckGndColor"), std::string::npos);

    auto expectSame = [&](const TKXButton& copy, int left, int top) {
        EXPECT_EQ(copy.GetDenom(), "Pumpe");
        EXPECT_EQ(copy.GetSource(), "#17");
        EXPECT_TRUE(copy.GetShowDenom());
        EXPECT_TRUE(copy.GetShowSource());
        EXPECT_EQ(copy.geometry(), QRect(left, top, 140, 60));
        EXPECT_TRUE(copy.GetDoubleNotify());
        EXPECT_EQ(copy.GetFont(), font);
        EXPECT_EQ(copy.GetFrameColor(), 0x123456u);
        EXPECT_EQ(copy.GetFrameWidth(), 3);
        EXPECT_EQ(copy.PushButton()->text(), "Pumpe =#17");
        EXPECT_EQ(copy.PushButton()->geometry(), QRect(2, 2, 136, 56));
        EXPECT_EQ(copy.EditComp()->geometry(), copy.geometry());
    };

    Files.LoadText(text);
    ASSERT_EQ(Elements().size(), 2u);
    {
        SCOPED_TRACE("loaded");
        expectSame(*static_cast<TKXButton*>(Elements()[1]), 120, 48);
    }

    TKXElement* clone = b->Clone();
    ASSERT_NE(dynamic_cast<TKXButton*>(clone), nullptr);
    ASSERT_EQ(Elements().size(), 3u);
    {
        SCOPED_TRACE("clone");
        expectSame(*static_cast<TKXButton*>(clone), 0, 0);
    }
}

// Qt reads commas in a family as a list of fallbacks and strips quotes from it; a stored
// name is one family and comes back through any number of saves as it was.
TEST_F(Button, AwkwardFontNamesSurviveTwoSaves) {
    const char* names[] = {",",    "a,b",      "Mono, Bold", "\"Quoted\"", "'Serif'",
                           "x\"y", "name=\"z", "Sans;Serif", "Schrift Ä,ö"};
    auto save = [&] {
        TKXElement* last = Elements().back();
        return Files.SaveText([&](TFileLoad& f) { f.WriteSet(*last->FileSet(), *last); });
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Files.LoadText(std::string("KXBUTTON\r\nfont name=\"") + name +
                       "\" size=11 color=$00000000\r\n");
        const std::string first = save();
        EXPECT_NE(first.find(std::string("font name=\"") + name + "\" size=11"), std::string::npos)
            << first;
        Files.LoadText(first);
        const std::string second = save();
        EXPECT_EQ(second, first);
        EXPECT_EQ(static_cast<TKXButton*>(Elements().back())->GetFont().Name, name);
    }
}

// The row of the shown listing of kind Row whose title is `title`.
template <class Row>
Row* FindRow(const QString& title) {
    for (TEEEintrag* entry : WS().Panel.ShownListing()->Entries) {
        auto* row = dynamic_cast<Row*>(entry);
        if (row != nullptr && row->TitleLabel->text() == title) {
            return row;
        }
    }
    return nullptr;
}

TEST_F(Button, ListingEditsTheSelectedButton) {
    TKXButton* b = AddButton("#5");
    Editor.ShowListing(b->GetListing(), b);
    ASSERT_TRUE(Messages.isEmpty());
    const auto& entries = Editor.ShownListing()->Entries;
    ASSERT_FALSE(entries.empty());
    auto* title = dynamic_cast<TEEETitel*>(entries.front());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->TitleLabel->text(), "Taster");

    TEEEBeschreibung* help = nullptr;
    for (TEEEintrag* entry : entries) {
        if (auto* h = dynamic_cast<TEEEBeschreibung*>(entry)) {
            help = h;
        }
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->height(), 140);
    EXPECT_EQ(help->Memo->toPlainText(),
              QStringLiteral("Sendet beim Drücken des Tasters den Wert 1 als Zahlenwert (\"F\"). "
                             "Im Modus \"Ein-Aus-Signal\" wird beim Durchdrücken des Tasters der "
                             "Wert 1 und beim Loslassen der Wert 0 gesendet.\n"
                             "Bsp: Mit Ausgang \"#5\" erzeugt ein Drücken den Befehl \"#5F1;\""));

    auto* onOff = FindRow<TEEEAuswahlFeld>("Ein-Aus-Signal");
    ASSERT_NE(onOff, nullptr);
    EXPECT_EQ(onOff->Check->text(), "Aktiv");
    onOff->Check->setChecked(true);
    EXPECT_TRUE(b->GetDoubleNotify());

    auto* output = FindRow<TEEEAusgangUAuswahl>("Signalausgang");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->Edit->text(), "#5");
    output->Edit->setText("#8");
    output->Edit->FinishEditing();
    output->Check->setChecked(true);
    EXPECT_EQ(b->GetSource(), "#8");
    EXPECT_EQ(b->PushButton()->text(), "=#8");

    auto* name = FindRow<TEEEZeichenUAuswahl>("Name");
    ASSERT_NE(name, nullptr);
    name->Check->setChecked(true);
    name->Edit->setText("Pumpe");
    name->Edit->FinishEditing();
    EXPECT_EQ(b->PushButton()->text(), "Pumpe =#8");

    EXPECT_NE(FindRow<TEEEIntFeld>("Rahmenbreite"), nullptr);
    EXPECT_EQ(FindRow<TEEEFarbe>("Hintergrundfarbe"), nullptr);
}

}  // namespace
}  // namespace melvort::testing
