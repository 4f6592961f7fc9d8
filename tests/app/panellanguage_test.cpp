// The property panel of a marked element follows the language: its rows change to English
// and back to the exact German, and in English every row shows its whole text. The
// instruments' own words (a chart's menu, a refused value) speak the language of the moment.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "MainFormFixture.h"
#include "app/Language.h"
#include "app/PanelTexts.h"
#include "instruments/AnalogDisp.h"
#include "instruments/TimeChart.h"
#include "properties/PropertyEditor.h"

namespace melvort::testing {
namespace {

#ifdef MELVORT_TRANSLATIONS_DIR

// Checks that the property panel, the band's add buttons, a chart's menu and a refused value's
// message appear in the language currently set. The tests drive the real main window: AddByButton
// creates and marks an element, Switch changes the language and runs the event queue, and the
// tests then read the widgets' texts. Each test begins in German, and those that compare both
// languages also switch back, so text left behind in English would show. Because Switch handles
// the queued events itself, its callers can read the widgets straight away.
class PanelLanguageTest : public MainFormTest {
  protected:
    // The translation folder is set before the base set-up runs, so it is already in place for
    // whatever that creates.
    void SetUp() override {
        SetTranslationFolders({QStringLiteral(MELVORT_TRANSLATIONS_DIR)});
        MainFormTest::SetUp();
    }
    // Translations are removed while the main window still exists, before the base tear-down, so
    // the next test does not start in English.
    void TearDown() override {
        RemoveTranslations();
        SetTranslationFolders({QStringLiteral(MELVORT_TRANSLATIONS_DIR)});
        MainFormTest::TearDown();
    }

    // The language change reaches the windows through posted events.
    static void Switch(TLanguage language) {
        // A failed ASSERT returns only from this helper; the calling test goes on and then
        // compares texts in the old language.
        ASSERT_TRUE(ApplyLanguage(language));
        QCoreApplication::sendPostedEvents();
        // Handles what the delivered language events queued in their turn, so that callers read
        // settled widgets.
        QCoreApplication::processEvents();
    }

    // The add button makes the element, marks it alone and opens its panel.
    void AddByButton(size_t index) {
        // The index is the button's place in the band, in the order of the caption lists further
        // down: 0 is the analog gauge, 2 the time chart, 9 the LED. An index past the end throws.
        QTest::mouseClick(form->Band->addButtons.at(index), Qt::LeftButton);
    }
};

// Some rows of several classes, with their words in both languages: titles, row captions,
// "Zeigen" boxes, numbered rows, list items and a description.
TEST_F(PanelLanguageTest, EnglishAndBackChangeTheMarkedElementsRows) {
    // Each text must equal a whole entry of PanelTexts(), since QStringList::contains does not
    // look for parts. The two languages must also differ in every case, or the check that the
    // German is gone would fail.
    const struct {
        size_t button;
        QString german;
        QString english;
    } cases[] = {
        {1, "Numerische Digitalanzeige", "Numeric display"},
        {1, "Nachkommastellen", "Decimal places"},
        {1, "Zeigen", "Show"},
        {1, "Einheit", "Unit"},
        {2, "Abtastperiode/Sek", "Sample period/s"},
        {2, "Zeitskala X", "Time scale X"},
        {3, "Eingang Kanal 2", "Input channel 2"},
        {3, "Farbe Messkurve 4", "Color of curve 4"},
        {4, "XY-Diagramm", "XY chart"},
        {4, "Y-Eingang", "Y input"},
        {4, "X-Eingang 2", "X input 2"},
        {4, "Punkte", "Dots"},
        {8, "XOR - Radioleiste", "XOR - radio bar"},
        {9, "Leuchtfarbe (=1)", "Light color (=1)"},
        {9,
         "Einzelne LED. Die Anzahl der Leuchtfarben kann bis maximal 10 Farben eingestellt "
         "werden. Jeder Farbe ist ein Index zugeordnet (0;1;2;3...) über welchen sie über den "
         "Eingang angewählt werden kann. Ein Eingangswert von 0 zeigt die Nachtfarbe, ein "
         "Wert von 1 die Leuchtfarbe 1 usw.. Zwischenwerte werden aufgerundet. Die Anzeige "
         "wird direkt übernommen und sollte daher nicht übertrieben oft aktualisiert werden.",
         "A single LED. Up to 10 light colors can be set. Each color has an index (0;1;2;3...) "
         "by which the input chooses it. An input value of 0 shows the off color, a value of 1 "
         "light color 1, and so on. Values in between are rounded up. The LED changes at once, "
         "so do not update it too often."},
        {11, "Originalgröße", "Original size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.german.toStdString());
        AddByButton(c.button);
        const QStringList german = PanelTexts();
        // Proves that the German wording is really there; with a misspelled entry, its absence in
        // English would mean nothing.
        EXPECT_TRUE(german.contains(c.german));
        Switch(TLanguage::English);
        const QStringList english = PanelTexts();
        EXPECT_TRUE(english.contains(c.english));
        EXPECT_FALSE(english.contains(c.german));
        Switch(TLanguage::German);
        // Compares the whole list, so a row that is lost, moved or still in English fails even if
        // it is not the one named in the case.
        EXPECT_EQ(PanelTexts(), german);
    }
}

// In English, at the default window size, each row of every class's panel holds its labels
// and boxes whole, inside the row and clear of the fields beside them.
TEST_F(PanelLanguageTest, EnglishRowsShowTheirWholeText) {
    Switch(TLanguage::English);
    int checked = 0;
    for (size_t button = 0; button < form->Band->addButtons.size(); ++button) {
        SCOPED_TRACE(form->Band->addButtons[button]->text().toStdString());
        AddByButton(button);
        for (TEEEintrag* row : form->PropertyPanel().ShownListing()->Entries) {
            // Only direct children are measured, because their geometry is in the row's own
            // coordinates and so can be compared with kWidth and with each other.
            for (QWidget* w : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                auto* label = qobject_cast<QLabel*>(w);
                auto* check = qobject_cast<QCheckBox*>(w);
                // Skips whatever has no single line of text to measure: hidden widgets, other
                // kinds of widget, empty texts, and wrapping labels, which may rightly be narrower
                // than their text.
                if (w->isHidden() || (label == nullptr && check == nullptr) ||
                    (label != nullptr && (label->wordWrap() || label->text().isEmpty())) ||
                    (check != nullptr && check->text().isEmpty())) {
                    continue;
                }
                const QString text = label ? label->text() : check->text();
                SCOPED_TRACE(text.toStdString());
                ++checked;
                if (label) {
                    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text));
                } else {
                    // A check box needs room for its box and the gap as well as its text, so its
                    // size hint is the measure, not the text width alone.
                    EXPECT_GE(check->width(), check->sizeHint().width());
                }
                EXPECT_LE(w->geometry().right(), TEEEintrag::kWidth);
                for (QWidget* other :
                     row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    // Other labels are left out of the overlap check; check boxes and input fields
                    // count.
                    if (other != w && !other->isHidden() &&
                        qobject_cast<QLabel*>(other) == nullptr) {
                        EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                            << other->metaObject()->className() << " at " << other->x();
                    }
                }
            }
        }
    }
    // Guards against an empty pass: if panels stayed closed or the filter skipped everything, the
    // loops would succeed without checking a thing.
    EXPECT_GT(checked, 100);
}

// The band's add buttons take the instruments' captions, translated and set anew.
TEST_F(PanelLanguageTest, AddButtonsShowTheInstrumentsInTheLanguageShown) {
    // Reads the buttons afresh on each call, so the three comparisons see the captions of that
    // moment.
    auto captions = [this] {
        QStringList texts;
        for (const QPushButton* b : form->Band->addButtons) {
            texts << b->text();
        }
        return texts;
    };
    const QStringList german = {"Analoganzeige",  "Digitalanzeige",
                                "Zeitdiagramm",   "Mehrfachzeitdiagramm",
                                "XY-Diagramm",    "Fernanzeige",
                                "Zeichenausgabe", "Taster",
                                "Schalter",       "LED",
                                "Dateirekorder",  "Bildanzeige",
                                "E/A-Kanal",      "Balken"};
    const QStringList english = {
        "Analog gauge",  "Numeric display", "Time chart",  "Multi time chart", "XY chart",
        "Remote label",  "Text sender",     "Push button", "Switch",           "LED",
        "File recorder", "Picture",         "I/O channel", "Bar graph"};
    EXPECT_EQ(captions(), german);
    Switch(TLanguage::English);
    EXPECT_EQ(captions(), english);
    Switch(TLanguage::German);
    EXPECT_EQ(captions(), german);
}

TEST_F(PanelLanguageTest, AChartsMenuAndARefusedValueSpeakTheLanguageShown) {
    AddByButton(2);
    // The new element is last in the list, so the chart has to be fetched before the gauge is
    // added.
    auto* chart = dynamic_cast<TKXTimeChart*>(Sheet(0).Elements.back());
    ASSERT_NE(chart, nullptr);
    AddByButton(0);
    auto* gauge = dynamic_cast<TKXAnalogDisp*>(Sheet(0).Elements.back());
    ASSERT_NE(gauge, nullptr);
    SelectMode(TPageBand::kRun);  // running, the menu offers pausing and saving too
    QStringList told;
    // Collects messages in a list so that their exact wording can be compared.
    WS().Panel.ShowMessage = [&told](const QString& text) { told << text; };
    auto menuTexts = [chart] {
        // The menu is built anew on each call, after the language switch, and the caller owns it.
        std::unique_ptr<QMenu> menu(chart->CreateContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            texts << action->text();
        }
        return texts;
    };
    // German comes a second time to show that the way back from English works too.
    const struct {
        TLanguage language;
        QStringList menu;
        QString refused;
    } cases[] = {
        {TLanguage::German,
         {"Ansicht zurücksetzen", "Anhalten", "Als CSV speichern…"},
         "Die Teilung muss zwischen 1 und 1000 liegen; der bisherige Wert bleibt."},
        {TLanguage::English,
         {"Reset zoom", "Pause", "Save as CSV…"},
         "Divisions must lie between 1 and 1000; the value stays as it was."},
        {TLanguage::German,
         {"Ansicht zurücksetzen", "Anhalten", "Als CSV speichern…"},
         "Die Teilung muss zwischen 1 und 1000 liegen; der bisherige Wert bleibt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LanguageCode(c.language).toStdString());
        Switch(c.language);
        EXPECT_EQ(menuTexts(), c.menu);
        // Drops anything reported during the switch, so that exactly one message is expected
        // below.
        told.clear();
        form->PropertyPanel().ShowListing(gauge->GetListing(), gauge);
        // Zero lies just below the allowed 1 to 1000. The old value stays, so every round starts
        // alike and is refused again.
        gauge->SetSpacing(0);
        EXPECT_EQ(told, QStringList{c.refused});
    }
}

#endif

}  // namespace
}  // namespace melvort::testing
