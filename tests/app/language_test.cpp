// The language of the interface: chosen in the about box or on the command line, applied to
// the open window at once, and back to the exact German texts.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "MainFormFixture.h"
#include "app/AboutBox.h"
#include "app/ChannelTable.h"
#include "app/CommandLine.h"
#include "app/Connection.h"
#include "app/ConnectionStatus.h"
#include "app/InterfaceSheet.h"
#include "app/Language.h"
#include "app/PanelTexts.h"
#include "app/PortBox.h"
#include "app/RunRecording.h"
#include "app/TermSheet.h"
#include "core/InputTranslator.h"
#include "elements/CompileMessage.h"
#include "elements/IconButton.h"
#include "elements/PanelBounds.h"
#include "elements/RunSheet.h"
#include "elements/Sheet.h"
#include "elements/TabBar.h"
#include "elements/TabLeiste.h"
#include "elements/Workspace.h"
#include "instruments/MultiTimeChart.h"
#include "ports/ComPort.h"
#include "ports/MqttPort.h"
#include "ports/PortClass.h"
#include "properties/PropertyEditor.h"

namespace melvort {
namespace {

// Codes are compared exactly, with no case folding and no cutting at an underscore: "EN" and the
// locale form "de_DE" name no language, just as the unsupported "fr" does not.
TEST(Language, CodesOfTheCommandLineAndTheSettings) {
    const struct {
        const char* code;
        std::optional<TLanguage> language;
    } cases[] = {
        {"de", TLanguage::German}, {"en", TLanguage::English}, {"", std::nullopt},
        {"EN", std::nullopt},      {"fr", std::nullopt},       {"de_DE", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageFromCode(QString::fromLatin1(c.code)), c.language) << c.code;
        // The way back is checked only for rows that hold a language, because an empty optional
        // must not be dereferenced.
        if (c.language) {
            EXPECT_EQ(LanguageCode(*c.language), QString::fromLatin1(c.code));
        }
    }
}

#ifdef MELVORT_TRANSLATIONS_DIR

// A text the window shows, with its German and its English words.
struct TShownText {
    // Used only in the failure message, to tell which row of a table went wrong.
    const char* what;
    // A function, not a string, so that one table built at the start of a test reads the widget
    // anew after each switch.
    std::function<QString()> text;
    QString german;
    QString english;
};

// Gives the tests a main window with translations that can be found. The language belongs to the
// whole program, not to one window, so the set-up and the tear-down also keep one test's choice
// from reaching the next.
class LanguageTest : public testing::MainFormTest {
  protected:
    void SetUp() override {
        // Comes before the base set-up, so the folder is already known while the base class does
        // its work.
        SetTranslationFolders({QStringLiteral(MELVORT_TRANSLATIONS_DIR)});
        testing::MainFormTest::SetUp();
    }
    void TearDown() override {
        // The translations go first, so a test that ends in English leaves none behind. The folder
        // is then set again because a test may have pointed it elsewhere, as
        // MissingTranslationIsSaidAndGermanStays does.
        RemoveTranslations();
        SetTranslationFolders({QStringLiteral(MELVORT_TRANSLATIONS_DIR)});
        testing::MainFormTest::TearDown();
    }

    // The language change reaches the windows through posted events.
    static void Switch(TLanguage language) {
        // ASSERT leaves only this helper, not the test that calls it. After a failed switch the
        // test runs on in the old language, and the text checks that follow fail as well.
        ASSERT_TRUE(ApplyLanguage(language));
        // Must come before texts are read, or they would still be the old ones. The second call
        // handles what else is pending in the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    static void ExpectTexts(const std::vector<TShownText>& texts, bool english) {
        // Every row is checked with EXPECT, so one wrong text does not hide the others. The texts
        // are compared as UTF-8 std::string, which the test framework can print readably, umlauts
        // included.
        for (const TShownText& t : texts) {
            EXPECT_EQ(t.text().toStdString(), (english ? t.english : t.german).toStdString())
                << t.what;
        }
    }

    // The rows hold plain pointers into the form's about box and are valid only as long as the
    // form lives. Four of them find their label by its index, so a label added to the box before
    // the fourth shifts these rows.
    std::vector<TShownText> AboutTexts() {
        TAboutBox* about = form->About;
        // The labels in the order they were made: heading, version, date, language.
        auto label = [about](int index) {
            // Searches at each call, so the label is the one present at the time of reading.
            return [about, index] { return about->findChildren<QLabel*>().at(index)->text(); };
        };
        // The number stands in the expected texts of both languages, so a new version needs no
        // change here.
        const QString number = VersionNumber();
        // The date's words, without the date.
        auto dateWords = [about] {
            // Takes the part before the first space: from "Released:" followed by a date only
            // "Released:" is left, so the check does not depend on the date.
            return about->findChildren<QLabel*>().at(2)->text().section(u' ', 0, 0);
        };
        return {
            {"title", [about] { return about->windowTitle(); }, "Über Melvort", "About Melvort"},
            {"heading", label(0), "Melvort V" + number + " (Vorversion)",
             "Melvort V" + number + " (pre-release)"},
            {"version", label(1), "Version: V" + number, "Version: V" + number},
            {"date", dateWords, "Veröffentlicht:", "Released:"},
            {"language", label(3), "Sprache:", "Language:"},
            {"close", [about] { return about->closeButton->text(); }, "Schließen", "Close"},
            {"licence text",
             [about] {
                 // Only the introductory first line is compared; what follows it is not checked
                 // here.
                 return about->findChild<QPlainTextEdit*>()->toPlainText().section(u'\n', 0, 0);
             },
             "Melvort ist mit folgenden Bibliotheken gebaut:",
             "Melvort is built with these libraries:"},
        };
    }
};

TEST_F(LanguageTest, EnglishAndBackChangeTheOpenWindow) {
    // Built once in German and used for all three checks. The third one shows that the way back
    // yields the same words as the start.
    const std::vector<TShownText> texts = AboutTexts();
    ExpectTexts(texts, false);
    Switch(TLanguage::English);
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    ExpectTexts(texts, true);
    Switch(TLanguage::German);
    ExpectTexts(texts, false);
}

// The label of a ribbon group (or any label in the band) with that text, found by its words in
// either language.
QString LabelIn(QWidget* root, const QString& german, const QString& english) {
    // Either wording counts as found and is returned as it stands, so a label that missed the
    // switch shows up as a mismatch with its old words. If several labels match, the first one
    // found decides.
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text() == german || label->text() == english) {
            return label->text();
        }
    }
    // Equals no expected text, so a missing label fails the comparison and is recognisable in the
    // message.
    return QStringLiteral("(none)");
}

TEST_F(LanguageTest, EnglishAndBackChangeTheRibbonAndThePages) {
    TPageBand* band = form->Band;
    // The inner function keeps a copy of the button pointer and asks for the text only when
    // called.
    auto text = [](QAbstractButton* b) { return [b] { return b->text(); }; };
    // Keeps bare char pointers, which is possible because string literals last as long as the
    // program. fromUtf8 is needed for the umlauts in them.
    auto label = [band](const char* german, const char* english) {
        return [band, german, english] {
            return LabelIn(band, QString::fromUtf8(german), QString::fromUtf8(english));
        };
    };
    QComboBox* speed = band->replaySpeed;
    QTableWidget* grid = form->Term->Grid;
    // Some rows expect the same words twice. "0,1×" keeps its decimal comma in English too, and
    // "Pause" is the caption of the unchecked play button in both languages.
    const std::vector<TShownText> texts = {
        {"connect", text(band->runConnect.connect), "Verbinden", "Connect"},
        {"disconnect", text(band->terminalConnect.disconnect), "Trennen", "Disconnect"},
        {"clear values", text(band->resetValues), "Werte löschen", "Clear values"},
        {"record", text(band->recordToggle), "Mitschnitt", "Record"},
        {"compile state", text(band->compileState), "Kompilierstatus", "Compile state"},
        {"console active", text(band->consoleActive), "Konsole aktiv", "Console active"},
        {"clear display", text(band->consoleClear), "Anzeige Löschen", "Clear display"},
        {"remove port", text(band->portRemove), "Entfernen", "Remove"},
        {"connection test", text(band->testConnections), "Verbindungstest", "Connection test"},
        {"reconnect", text(band->autoReconnect), "Automatisch wieder verbinden",
         "Reconnect automatically"},
        {"channel list", text(band->channelList), "Kanalliste", "Channel list"},
        {"play", text(band->replayPlay), "Pause", "Pause"},
        {"undo", [band] { return band->undoButton->toolTip(); }, "Rückgängig", "Undo"},
        {"scroll", [band] { return band->scrollRight->accessibleName(); }, "Nach rechts",
         "Scroll right"},
        {"group", label("Manuelle Befehle", "Manual commands"), "Manuelle Befehle",
         "Manual commands"},
        {"add group", label("Instrumente Hinzufügen", "Add instruments"), "Instrumente Hinzufügen",
         "Add instruments"},
        {"field", label("Eingang", "Input"), "Eingang", "Input"},
        {"refresh", label("Aktualisierung", "Refresh"), "Aktualisierung", "Refresh"},
        {"fastest", [speed] { return speed->itemText(speed->count() - 1); },
         "so schnell wie möglich", "as fast as possible"},
        {"slowest", [speed] { return speed->itemText(0); }, "0,1×", "0,1×"},
        {"console help",
         [band] {
             // Sections count from 0, so 1,1 is the second line of the help text. The search
             // starts at the console page because the object name "help" is not tied to one page.
             return band->widget(TPageBand::kConsole)
                 ->findChild<QPlainTextEdit*>(QStringLiteral("help"))
                 ->toPlainText()
                 .section(u'\n', 1, 1);
         },
         "über Kanal 0 eingehen. Kanal 0 ist reserviert für die Konsole.",
         "comes in on channel 0. Channel 0 is reserved for the console."},
        {"terminal list", [grid] { return grid->horizontalHeaderItem(0)->text(); },
         "Gefilterte Befehle", "Filtered commands"},
        {"channel list title", [this] { return form->ChannelList->InputTitle()->Label->text(); },
         "Verwendete Eingangskanäle", "Input channels in use"},
    };
    ExpectTexts(texts, false);
    Switch(TLanguage::English);
    ExpectTexts(texts, true);
    // "Pause" is alike in both languages, so only the checked state can show that this caption is
    // translated. The switch back to German happens while the button is checked, so the new text
    // has to be chosen by the state and not reset to the unchecked one.
    band->replayPlay->setChecked(true);
    EXPECT_EQ(band->replayPlay->text(), "Play");
    Switch(TLanguage::German);
    EXPECT_EQ(band->replayPlay->text(), "Abspielen");
    // Unchecked again, because the table expects "Pause" for this button.
    band->replayPlay->setChecked(false);
    ExpectTexts(texts, false);
}

// A port that failed is said again in the new language, in the status and in its box, from
// what failed rather than from the words shown before.
TEST_F(LanguageTest, AFailedPortIsSaidAgainInTheNewLanguage) {
    // With the ports the form already has removed, the failing one is the only one, which the box
    // count of 1 below relies on.
    form->Ports().Clear();
    // The path names no existing device, so opening it fails with "not found".
    static_cast<TComPort*>(form->AddSerialPort())->SetPort("/dev/melvort-no-such-device");
    SelectMode(TPageBand::kRun);
    QTest::mouseClick(form->Band->runConnect.connect, Qt::LeftButton);
    // Read straight after the click, without waiting: the failed attempt has to be over by then.
    ASSERT_FALSE(form->Connection().Connected());
    ASSERT_EQ(form->Interface->BoxCount(), 1);
    TPortBox* box = form->Interface->Box(0);
    TConnectionStatus* status = form->Status;
    // The same failure is read in four places. The device path stays as it is in both languages;
    // only the reason after the colon is translated.
    const std::vector<TShownText> texts = {
        {"status", [status] { return status->StatusLabel->text(); }, "Getrennt", "Disconnected"},
        {"status failure", [status] { return status->FailureText(); },
         "/dev/melvort-no-such-device: nicht gefunden", "/dev/melvort-no-such-device: not found"},
        {"status tooltip", [status] { return status->Reason->toolTip(); },
         "/dev/melvort-no-such-device: nicht gefunden", "/dev/melvort-no-such-device: not found"},
        {"box failure", [box] { return box->FailureText(); },
         "/dev/melvort-no-such-device: nicht gefunden", "/dev/melvort-no-such-device: not found"},
    };
    ExpectTexts(texts, false);
    Switch(TLanguage::English);
    ExpectTexts(texts, true);
    Switch(TLanguage::German);
    ExpectTexts(texts, false);
    // A text given from outside stays as given.
    status->ShowFailure(QStringLiteral("Hinweis"));
    Switch(TLanguage::English);
    // The port failure shown earlier has been replaced by this text, so a switch must not bring
    // its translated wording back.
    EXPECT_EQ(status->FailureText(), "Hinweis");
}

// The interface page: its port box, the serial panel (captions, lists, button) and a panel
// drawn from a class's rows, and the add buttons of the port classes on the band.
TEST_F(LanguageTest, EnglishAndBackChangeTheInterfacePage) {
    SelectMode(TPageBand::kInterface);
    TInterfaceSheet* page = form->Interface;
    // Box(0) is read next, so there has to be at least one port.
    ASSERT_GE(page->BoxCount(), 1);
    TPortBox* box = page->Box(0);
    // Looks inside one panel only, since the same words can stand elsewhere on the page: "Serielle
    // Schnittstelle" is both the title of the port box and the heading of the serial panel.
    auto inPanel = [](QWidget* panel, const char* german, const char* english) {
        return [panel, german, english] {
            return LabelIn(panel, QString::fromUtf8(german), QString::fromUtf8(english));
        };
    };
    QWidget* serial = page->ComPanel;
    QWidget* tcp = page->PanelOf(TPortKind::TcpClient);
    ASSERT_NE(tcp, nullptr);
    // The item is read by its index, so a switch may reword the list but must not reorder it:
    // index 1 is "Gerade" and then "Even".
    QComboBox* parity = page->ParityCombo;
    QPushButton* addSerial = form->Band->addSerial;
    const std::vector<TShownText> texts = {
        {"box title", [box] { return box->Title->text(); }, "Serielle Schnittstelle",
         "Serial port"},
        {"heading", inPanel(serial, "Serielle Schnittstelle", "Serial port"),
         "Serielle Schnittstelle", "Serial port"},
        {"caption", inPanel(serial, "Parität", "Parity"), "Parität", "Parity"},
        {"filter", inPanel(serial, "Kanalfilter", "Channel filter"), "Kanalfilter",
         "Channel filter"},
        {"refresh", [page] { return page->RefreshButton->text(); }, "Aktualisieren", "Refresh"},
        {"parity item", [parity] { return parity->itemText(1); }, "Gerade", "Even"},
        {"row caption", inPanel(tcp, "Adresse", "Address"), "Adresse", "Address"},
        {"add button", [addSerial] { return addSerial->text(); }, "Serielle", "Serial"},
    };
    ExpectTexts(texts, false);
    Switch(TLanguage::English);
    ExpectTexts(texts, true);
    Switch(TLanguage::German);
    ExpectTexts(texts, false);
}

// A row whose value is a word (the MQTT port's TLS "ein"/"aus") shows it in the language
// shown and takes it back typed in it; the port keeps the same setting in both.
TEST_F(LanguageTest, AWordValueOfAPortRowFollowsTheLanguage) {
    SelectMode(TPageBand::kInterface);
    TInterfaceSheet* page = form->Interface;
    const int before = page->BoxCount();
    const auto& all = PortClasses().All();
    // The add buttons stand in the order of the port classes, so the index of the MQTT class is
    // also the index of its button. If one order changes without the other, a port of another kind
    // is added.
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->Kind == TPortKind::Mqtt) {
            form->Band->portAddButtons.at(i)->click();
        }
    }
    // Exactly one box more, and it comes last, so the new one has the index that was the count
    // before.
    ASSERT_EQ(page->BoxCount(), before + 1);
    // The cast relies on the button clicked above having made an MQTT port.
    auto* port = static_cast<TMqttPort*>(page->Box(before)->Port());
    // The row fields are fetched by port kind, not by port, so the box is clicked first to have
    // them stand for this port.
    QTest::mouseClick(page->Box(before), Qt::LeftButton);
    QLineEdit* tls = nullptr;
    // Rows and fields run in parallel: the field at index i edits the row at index i. The caption
    // compared is the German one held in the class table, not the text on the screen.
    for (size_t i = 0; i < PortClasses().Find(TPortKind::Mqtt)->Rows.size(); ++i) {
        if (PortClasses().Find(TPortKind::Mqtt)->Rows[i].Caption == "TLS (ein/aus)") {
            tls = page->RowFieldsOf(TPortKind::Mqtt)[i];
        }
    }
    ASSERT_NE(tls, nullptr);
    // Acts as a user would: the old word is selected so that typing replaces it, and Return
    // completes the entry.
    auto type = [tls](const QString& text) {
        tls->setFocus();
        tls->selectAll();
        QTest::keyClicks(tls, text);
        QTest::keyClick(tls, Qt::Key_Return);
    };
    EXPECT_EQ(tls->text(), "aus");
    Switch(TLanguage::English);
    EXPECT_EQ(tls->text(), "off");
    type(QStringLiteral("on"));
    EXPECT_TRUE(port->GetTls());
    EXPECT_EQ(tls->text(), "on");
    Switch(TLanguage::German);
    // "on" was typed, yet "ein" is shown: the field words the port's setting anew instead of
    // keeping what was typed.
    EXPECT_EQ(tls->text(), "ein");
    type(QStringLiteral("aus"));
    EXPECT_FALSE(port->GetTls());
}

// A message says in the language of the moment it is shown, its reason too; the same failure
// afterwards in German reads as before.
TEST_F(LanguageTest, AMessageSpeaksTheLanguageShownAtTheTime) {
    // The folder "fehlt" is not created here, so the file cannot be opened and the start of the
    // recording is refused.
    const QString file = Path(QStringLiteral("fehlt/lauf.melvrec"));
    // Stands in for the file dialog, which would otherwise wait for a user.
    form->Recording().AskFileName = [file](const QString&) { return file; };
    Switch(TLanguage::English);
    EXPECT_FALSE(form->Recording().SetOn(true));
    Switch(TLanguage::German);
    EXPECT_FALSE(form->Recording().SetOn(true));
    // One message for each refused start. This has to be an ASSERT because both entries are read
    // by index below.
    ASSERT_EQ(messages.size(), 2);
    // The first message is checked only after the switch back to German and is still English: a
    // message given once is not reworded.
    EXPECT_EQ(
        messages[0].toStdString(),
        ("The recording “" + file + "” cannot be written: no such file or folder.").toStdString());
    EXPECT_EQ(messages[1].toStdString(),
              ("Der Mitschnitt „" + file +
               "“ kann nicht geschrieben werden: Datei oder Ordner existiert nicht.")
                  .toStdString());
}

// The texts the window gives itself and those of the sheets: the mode tabs, the project
// buttons, the menus of the sheet tabs and of an element, and the tooltip of an element whose
// input does not compile, which is worded anew from its fault.
TEST_F(LanguageTest, EnglishAndBackChangeTheTabsMenusAndAnElementsTooltip) {
    TKXElement* display = NumericClass().ElemCreate();
    // Channel numbers end at 999, so this input does not compile, and the fault becomes the
    // tooltip checked below.
    display->SetSource("#1500");
    TTabBar* modes = form->ModeBar;
    auto mode = [modes](int index) { return [modes, index] { return modes->Caption(index); }; };
    auto tip = [](QWidget* w) { return [w] { return w->toolTip(); }; };
    // The action is looked up by its place in the menu, so inserting or moving an entry shifts the
    // rows that use it.
    auto action = [](QMenu* menu, int index) {
        return [menu, index] { return menu->actions().at(index)->text(); };
    };
    QMenu* tabMenu = form->TabStrip->Menu();
    QMenu* elementMenu = form->RunSheet->ElementMenu();
    // Expected twice, at the element and at its EditComp(), so both have to be reworded by a
    // switch.
    const QString tooltip = QString::fromUtf8(
        "Eingang fehlerhaft: Kanal #1500 gibt es nicht (höchstens #999), Stelle 1");
    // The last row expects "Blatt 1" in both languages: the name of a sheet belongs to the project
    // and is not translated.
    const std::vector<TShownText> texts = {
        {"run tab", mode(TPageBand::kRun), "Ausführen", "Run"},
        {"interface tab", mode(TPageBand::kInterface), "Schnittstelle", "Interface"},
        {"new", tip(form->NewButton), "Neu", "New"},
        {"save as", tip(form->SaveAsButton), "Speichern unter", "Save as"},
        {"about", tip(form->AboutButton), "Über Melvort", "About Melvort"},
        {"new sheet", action(tabMenu, 0), "Neues Blatt", "New sheet"},
        {"rename", action(tabMenu, tabMenu->actions().size() - 1), "Umbenennen", "Rename"},
        {"to front", action(elementMenu, 0), "Nach Vorne", "Bring to front"},
        {"paste", [this] { return form->RunSheet->MenuItem_Paste1->text(); }, "Einfügen", "Paste"},
        {"tooltip", tip(display), tooltip,
         "Input faulty: There is no channel #1500 (#999 at most), character 1"},
        {"image tooltip", tip(display->EditComp()), tooltip,
         "Input faulty: There is no channel #1500 (#999 at most), character 1"},
        {"sheet name", [this] { return form->TabStrip->GetCaption(0); }, "Blatt 1", "Blatt 1"},
    };
    ExpectTexts(texts, false);
    Switch(TLanguage::English);
    ExpectTexts(texts, true);
    // The mode tabs keep their width; each English caption fits in its tab.
    for (int i = 0; i < modes->TabCount(); ++i) {
        EXPECT_GE(modes->Tab(i)->width(),
                  modes->Tab(i)->fontMetrics().horizontalAdvance(modes->Caption(i)))
            << modes->Caption(i).toStdString();
    }
    // A chart's further input is named in the language too.
    auto* chart =
        static_cast<TKXElement*>(WS().Classes.Find(TKXMultiTimeChart::SectionName)->ElemCreate());
    // The expression stops after the plus sign, with nothing to add. The index 3 given here is the
    // number that appears in the message.
    static_cast<TKXMultiTimeChart*>(chart)->SetInput(3, "#5+");
    EXPECT_EQ(chart->toolTip(), "Input channel 3 faulty: The expression ends too early");
    delete chart;
    // The note under the input row of the element's panel, opened in English.
    form->PropertyPanel().ShowListing(display->GetListing(), display);
    // Goes through the entries of the panel shown at the moment of the call, so it stays right
    // even if a switch builds the rows anew. It gives the first note that is not hidden.
    auto note = [] {
        for (const TEEEintrag* row : WS().Panel.ShownListing()->Entries) {
            // isHidden() asks only about the label itself. isVisible() would also be false when a
            // widget around it is not shown.
            if (const QLabel* label = row->NoteLabel(); label != nullptr && !label->isHidden()) {
                return label->text();
            }
        }
        // With no note showing, the result is an empty string, and the comparisons below fail
        // instead of crashing.
        return QString();
    };
    EXPECT_EQ(note(), "Error: There is no channel #1500 (#999 at most), character 1");
    // Typed while English is shown, the failure speaks English at once.
    display->SetSource("#5+");
    EXPECT_EQ(display->toolTip(), "Input faulty: The expression ends too early");
    // Brings back the fault that the tooltip rows of the table and the note below expect.
    display->SetSource("#1500");
    Switch(TLanguage::German);
    ExpectTexts(texts, false);
    // A panel left open follows the change of language.
    EXPECT_EQ(note().toStdString(), "Fehler: Kanal #1500 gibt es nicht (höchstens #999), Stelle 1");
}

// Each kind of compile failure from the same code in both languages: the piece of the input
// and the place go into the translated sentence.
TEST_F(LanguageTest, CompileFailuresInBothLanguages) {
    // Places count from 1: in "2*#1200" the faulty channel begins at the third character. In "sin
    // 2" the place is 5, where the bracket was expected and the 2 stands. A missing closing
    // bracket has no place, as it is missing at the end.
    const struct {
        const char* source;
        int kind;
        const char* german;
        const char* english;
    } cases[] = {
        {"foo", kNumericInput, "Unbekannter Name „foo“, Stelle 1",
         "Unknown name “foo”, character 1"},
        {"1+€", kNumericInput, "Unbekanntes Zeichen „€“, Stelle 3",
         "Unknown character “€”, character 3"},
        {"1.2.3", kNumericInput, "Keine gültige Zahl: „1.2.3“, Stelle 1",
         "Not a valid number: “1.2.3”, character 1"},
        {"2*#1200", kNumericInput, "Kanal #1200 gibt es nicht (höchstens #999), Stelle 3",
         "There is no channel #1200 (#999 at most), character 3"},
        {"sin 2", kNumericInput, "Nach „sin“ fehlt die öffnende Klammer „(“, Stelle 5",
         "The opening bracket “(” is missing after “sin”, character 5"},
        {"(#5+1", kNumericInput, "Am Ende fehlt eine schließende Klammer „)“",
         "A closing bracket “)” is missing at the end"},
        {"#4+1", kStringInput, "Hier ist nur ein einzelner Kanal erlaubt, zum Beispiel #12",
         "Only a single channel is allowed here, for example #12"},
        // A piece that looks like a placeholder stays as typed.
        {"%2", kNumericInput, "Unbekanntes Zeichen „%“, Stelle 1",
         "Unknown character “%”, character 1"},
    };
    // Inside this test the name means this function and hides the fixture's list of messages. It
    // checks and words each input anew in the language then set.
    auto messages = [&cases] {
        std::vector<std::string> said;
        for (const auto& c : cases) {
            said.push_back(
                CompileMessage(c.source, CheckInputFailure(c.source, c.kind)).toStdString());
        }
        return said;
    };
    // All three rounds are collected before comparing, so two switches serve all cases and the
    // loop below can show the three wordings of one input together.
    const std::vector<std::string> german = messages();
    Switch(TLanguage::English);
    const std::vector<std::string> english = messages();
    Switch(TLanguage::German);
    const std::vector<std::string> back = messages();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].source);
        EXPECT_EQ(german[i], cases[i].german);
        EXPECT_EQ(english[i], cases[i].english);
        EXPECT_EQ(back[i], cases[i].german);
    }
}

// A refusal at the panel's bounds is said in the language shown when it is refused.
TEST_F(LanguageTest, ARefusalSpeaksTheLanguageShownAtTheTime) {
    // The second limit is the one for sheets. The three values differ, so a message that took the
    // wrong one would not say 1.
    WS().Bounds.Limits = {3, 1, 7};
    // Fetched once and triggered after each switch, so changing the language may reword the menu's
    // actions but must not replace them.
    QAction* newSheet = form->TabStrip->Menu()->actions().at(0);
    Switch(TLanguage::English);
    newSheet->trigger();
    Switch(TLanguage::German);
    newSheet->trigger();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "No room left: a project holds 1 sheets at most.");
    EXPECT_EQ(messages[1].toStdString(), "Kein Platz mehr: ein Projekt fasst höchstens 1 Blätter.");
    // Neither refused attempt has added a sheet.
    EXPECT_EQ(WS().SheetList.size(), 1u);
}

// The unsaved-changes question names a project without a file in the language shown; a
// named one by its file, and the recording header keeps "Unbenannt" (see above).
TEST_F(LanguageTest, TheUnsavedChangesQuestionNamesAnUnnamedProjectInTheLanguage) {
    QStringList asked;
    TFileHandling& files = form->Files();
    // Claims unsaved changes without making any, as the question comes up only for a modified
    // project.
    files.IsModified = [] { return true; };
    files.AskSaveChanges = [&asked](const QString& name) {
        asked << name;
        // Cancel makes MayDiscardChanges() return false and leaves the project as it is, so the
        // question can be asked again in the other language.
        return TSaveChoice::Cancel;
    };
    Switch(TLanguage::English);
    EXPECT_FALSE(files.MayDiscardChanges());
    Switch(TLanguage::German);
    EXPECT_FALSE(files.MayDiscardChanges());
    EXPECT_EQ(files.ProjectName(), "Unbenannt");
    // The order is that of the switches, English first, and one entry for each call shows that the
    // question came up once each time.
    EXPECT_EQ(asked, QStringList({"Untitled", "Unbenannt"}));
}

// The panels the element framework gives: the rows every element shares and the sheet
// background's, in English and back in the exact German.
TEST_F(LanguageTest, EnglishAndBackChangeTheSharedRowsAndTheSheetBackground) {
    // The flag chooses the panel in which the text is looked for: the sheet background's, or that
    // of an element. "Position" is spelled alike in both languages, so that row only shows that
    // the caption is present in each.
    const struct {
        bool background;
        const char* german;
        const char* english;
    } cases[] = {
        {false, "Position", "Position"},
        {false, "Abmaße", "Size"},
        {false, "Breite", "Width"},
        {false, "Rahmenfarbe", "Frame color"},
        {false, "Rahmenbreite", "Frame width"},
        {false, "Hintergrundfarbe", "Background color"},
        {true, "Blatthintergrund", "Sheet background"},
        {true, "Ausführen", "Run"},
        {true, "Bildmodus", "Picture mode"},
        {true, "Feste Breite", "Fixed width"},
        {true, "Originalgröße", "Original size"},
        {true, "Höhe", "Height"},
        {true, "Bilddatei", "Picture file"},
        {true,
         "Hintergrundfarben und Hintergrundbild.\nDie Einstellungen beziehen sich nur auf das "
         "aktuelle Blatt. Weitere Blätter werden getrennt eingestellt.",
         "Background colors and background picture.\nThe settings apply to the current sheet "
         "only; each further sheet has its own."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.german);
        if (c.background) {
            ShowBackgroundListing();
        } else {
            // Uses the button for adding an element, so each case without the flag starts from a
            // panel opened anew in German.
            QTest::mouseClick(form->Band->addButtons.at(1), Qt::LeftButton);
        }
        const QStringList german = PanelTexts();
        // contains() compares whole entries, so a longer text that merely includes the words does
        // not count.
        EXPECT_TRUE(german.contains(QString::fromUtf8(c.german)))
            << german.join(u'|').toStdString();
        Switch(TLanguage::English);
        const QStringList english = PanelTexts();
        EXPECT_TRUE(english.contains(QString::fromUtf8(c.english)))
            << english.join(u'|').toStdString();
        Switch(TLanguage::German);
        // Compares the whole panel and not just the text of this case, so one wrong word elsewhere
        // fails as well.
        EXPECT_EQ(PanelTexts(), german);
    }
}

// In either language every caption of every port class's panel stands clear of the fields
// and buttons beside it, in full; back in German the panels are laid out as before.
TEST_F(LanguageTest, PanelCaptionsStandClearOfTheirFields) {
    // Notes place and width of all widgets inside the panels, hidden ones too. The lists are
    // compared in order, so a child that is rebuilt or added during a switch can show up as well
    // as one that has moved.
    auto layout = [this] {
        QStringList places;
        for (const auto& portClass : PortClasses().All()) {
            for (QWidget* w : form->Interface->PanelOf(portClass->Kind)->findChildren<QWidget*>()) {
                places << QStringLiteral("%1,%2 %3").arg(w->x()).arg(w->y()).arg(w->width());
            }
        }
        return places;
    };
    const QStringList german = layout();
    // German goes through a switch too, although it is already set, so both languages are measured
    // after the same steps.
    for (TLanguage language : {TLanguage::German, TLanguage::English}) {
        Switch(language);
        SCOPED_TRACE(LanguageCode(language).toStdString());
        int captions = 0;
        for (const auto& portClass : PortClasses().All()) {
            QWidget* panel = form->Interface->PanelOf(portClass->Kind);
            ASSERT_NE(panel, nullptr);
            for (QLabel* caption : panel->findChildren<QLabel*>()) {
                SCOPED_TRACE(caption->text().toStdString());
                ++captions;
                EXPECT_GE(caption->width(),
                          caption->fontMetrics().horizontalAdvance(caption->text()));
                // geometry() is relative to the parent, so only widgets of one parent can be
                // compared; hence the direct children of the panel.
                for (QWidget* other :
                     panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    // Other labels are left out: the check is about captions running into fields
                    // and buttons, not into each other.
                    if (other != caption && qobject_cast<QLabel*>(other) == nullptr) {
                        EXPECT_FALSE(caption->geometry().intersects(other->geometry()))
                            << other->metaObject()->className() << " at " << other->x();
                    }
                }
            }
        }
        // Keeps the test from passing on panels where few or no captions were found. The count
        // starts anew for each language.
        EXPECT_GT(captions, 30);
    }
    Switch(TLanguage::German);
    EXPECT_EQ(layout(), german);
}

// Each page of the band as a list of its controls' places and texts.
QStringList BandLayout(TPageBand* band) {
    QStringList layout;
    // Takes in the controls of all pages, also those not in front. Widgets that are neither button
    // nor label appear with an empty text.
    for (QWidget* w : band->findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text = l->text();
        }
        const QRect g = w->geometry();
        // The caption is filled in last: with chained arg() calls, a "%1" inside it would
        // otherwise be taken for the next place to fill.
        layout << QStringLiteral("%1 %2,%3 %4x%5 %6")
                      .arg(QString::fromLatin1(w->metaObject()->className()))
                      .arg(g.x())
                      .arg(g.y())
                      .arg(g.width())
                      .arg(g.height())
                      .arg(text);
    }
    return layout;
}

// Back in German every control of the band has its former place and size again.
TEST_F(LanguageTest, BackInGermanTheBandIsLaidOutAsBefore) {
    const QStringList before = BandLayout(form->Band);
    Switch(TLanguage::English);
    // Without a difference in English, the comparison after the way back would prove nothing.
    EXPECT_NE(BandLayout(form->Band), before);
    Switch(TLanguage::German);
    EXPECT_EQ(BandLayout(form->Band), before);
}

// In English at the default window size, every text of the band stands whole: buttons and
// check boxes hold their captions, labels and the help texts their words, each inside its
// group, and the groups of a page do not overlap.
TEST_F(LanguageTest, EnglishBandShowsEveryTextWhole) {
    // The size is set before the switch, so the English texts have to fit into this width. The
    // events handled below let the layouts settle before anything is measured.
    form->resize(954, 509);
    Switch(TLanguage::English);
    QApplication::processEvents();
    TPageBand* band = form->Band;
    int checked = 0;
    for (int p = 0; p < band->count(); ++p) {
        QWidget* page = band->widget(p);
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            // Buttons that show only a picture have no caption to measure.
            if (b->text().isEmpty()) {
                continue;
            }
            SCOPED_TRACE(b->text().toStdString());
            ++checked;
            if (auto* push = qobject_cast<QPushButton*>(b)) {
                // The style knows how much room is left inside the button's frame. initFrom()
                // takes over only general widget data such as size and state, so the text is set
                // separately.
                QStyleOptionButton option;
                option.initFrom(push);
                option.text = push->text();
                const QRect room =
                    push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
                EXPECT_GE(room.width(), push->fontMetrics().horizontalAdvance(push->text()));
            } else {
                // For check boxes and the like the size hint includes the box and the gap beside
                // the caption, so the whole width is compared.
                EXPECT_GE(b->width(), b->sizeHint().width());
            }
            // Both rectangles use the parent's coordinates, so this holds only if no edge of the
            // button is cut off.
            EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry()));
        }
        for (QLabel* l : page->findChildren<QLabel*>()) {
            if (l->text().isEmpty()) {
                continue;
            }
            SCOPED_TRACE(l->text().toStdString());
            ++checked;
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
            EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry()));
        }
        for (QPlainTextEdit* help : page->findChildren<QPlainTextEdit*>(QStringLiteral("help"))) {
            const QStringList lines = help->toPlainText().split(u'\n');
            for (const QString& line : lines) {
                SCOPED_TRACE(line.toStdString());
                ++checked;
                // 16 pixels of the width are not counted as room for text: a help field 300 wide
                // may hold lines of up to 284. Blanks at the ends of a line do not count.
                EXPECT_GE(help->width() - 16,
                          help->fontMetrics().horizontalAdvance(line.trimmed()));
            }
            EXPECT_TRUE(help->parentWidget()->rect().contains(help->geometry()));
        }
        // The first column still free on the page. Each group has to begin there or further right.
        int right = 0;
        for (QObject* child : page->children()) {
            auto* group = qobject_cast<QWidget*>(child);
            // children() also returns objects that are not widgets, such as layouts, for which the
            // cast gives null. Frames are passed over, and with them labels, since QLabel is a
            // QFrame.
            if (group == nullptr || qobject_cast<QFrame*>(group) != nullptr) {
                continue;
            }
            EXPECT_GE(group->x(), right) << "page " << p;
            // QRect::right() is the last column inside: a group at 10 with width 100 ends at 109,
            // so the next may begin at 110. The check goes by the order of the children, so they
            // have to be made from left to right.
            right = group->geometry().right() + 1;
        }
    }
    // Guards against passing because hardly any texts were found.
    EXPECT_GT(checked, 40);
}

// What Melvort writes is data: the same panel gives the same bytes in either language. One
// element of every class, each port kind the program starts with, and a second sheet.
TEST_F(LanguageTest, ProjectFilesAreTheSameBytesInBothLanguages) {
    // Puts one element of each registered class into the project, so a class whose saved form
    // depended on the language would be noticed.
    for (const auto& elementClass : WS().Classes.All()) {
        ASSERT_NE(elementClass->ElemCreate(), nullptr) << elementClass->SectionName;
    }
    form->TabStrip->AddTab();
    // The three saves have only switches between them, so a difference in the bytes can come only
    // from the language.
    SaveAs(Path(QStringLiteral("deutsch.melv")));
    Switch(TLanguage::English);
    SaveAs(Path(QStringLiteral("english.melv")));
    Switch(TLanguage::German);
    SaveAs(Path(QStringLiteral("wieder.melv")));
    const QByteArray german = ReadAll(Path(QStringLiteral("deutsch.melv")));
    // Without this, three empty files would count as equal.
    ASSERT_FALSE(german.isEmpty());
    EXPECT_EQ(ReadAll(Path(QStringLiteral("english.melv"))), german);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("wieder.melv"))), german);
    // A refused or failed save would have left a message here.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// A recording's header names the ports in the same words in either language; only the time
// it began differs.
TEST_F(LanguageTest, RecordingHeadersAreTheSameInBothLanguages) {
    // Starts a recording under the given name and stops it at once, so the file is complete before
    // it is read, then returns its header lines.
    auto header = [this](const QString& name) {
        form->Recording().AskFileName = [this, name](const QString&) { return Path(name); };
        EXPECT_TRUE(form->Recording().SetOn(true));
        form->Recording().SetOn(false);
        QStringList lines;
        for (const QByteArray& line : ReadAll(Path(name)).split('\n')) {
            // Header lines begin with "# ". The one with the time of the start is left out, as it
            // differs between any two recordings; its German word is the same in both languages.
            if (line.startsWith("# ") && !line.startsWith("# Beginn:")) {
                lines << QString::fromUtf8(line);
            }
        }
        return lines;
    };
    const QStringList german = header(QStringLiteral("deutsch.melvrec"));
    // Makes sure there is a header to compare, since two empty lists would be equal too.
    ASSERT_GE(german.size(), 4);
    Switch(TLanguage::English);
    EXPECT_EQ(header(QStringLiteral("english.melvrec")), german);
}

// The index in the list stands for the language, 0 for German and 1 for English, and each is named
// in its own language, so these two entries are not translated.
TEST_F(LanguageTest, AboutBoxChoiceAppliesAtOnceAndIsKept) {
    QTest::mouseClick(form->AboutButton, Qt::LeftButton);
    QComboBox* choice = form->About->languageChoice;
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->itemText(0), "Deutsch");
    EXPECT_EQ(choice->itemText(1), "English");
    EXPECT_EQ(choice->currentIndex(), 0);
    // As long as the user has chosen nothing, no language is stored, although German is in use.
    EXPECT_TRUE(TDesktopSettings().Language().isEmpty());

    // Setting the index from code does not emit activated(), which Qt keeps for choices by the
    // user, so the signal is sent by hand.
    choice->setCurrentIndex(1);
    emit choice->activated(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    // Read through a new settings object, so the value must have been stored and not just kept in
    // the box.
    EXPECT_EQ(TDesktopSettings().Language(), "en");
    EXPECT_EQ(form->About->closeButton->text(), "Close");
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_TRUE(form->About->languageFailure->text().isEmpty());

    choice->setCurrentIndex(0);
    emit choice->activated(0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(CurrentLanguage(), TLanguage::German);
    // Going back to German stores "de" and does not clear the entry, so a chosen German differs
    // from no choice.
    EXPECT_EQ(TDesktopSettings().Language(), "de");
    EXPECT_EQ(form->About->closeButton->text(), "Schließen");
}

// A translation that is not installed leaves the program German and says where it looked.
TEST_F(LanguageTest, MissingTranslationIsSaidAndGermanStays) {
    QTemporaryDir empty;
    // The folder exists but holds no translation. It is deleted when the test ends, and the
    // tear-down points the program back to the real one.
    SetTranslationFolders({empty.path()});
    // Asked for directly first, then through the about box below, which has to react to the same
    // failure.
    EXPECT_FALSE(ApplyLanguage(TLanguage::English));
    EXPECT_EQ(CurrentLanguage(), TLanguage::German);

    QComboBox* choice = form->About->languageChoice;
    choice->setCurrentIndex(1);
    emit choice->activated(1);
    QCoreApplication::sendPostedEvents();
    // The list returns to the language in force, so it does not show a choice that had no effect.
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_EQ(form->About->closeButton->text(), "Schließen");
    const QString said = form->About->languageFailure->text();
    EXPECT_TRUE(said.contains("English")) << said.toStdString();
    EXPECT_TRUE(said.contains(empty.path())) << said.toStdString();
    // A choice that failed is not stored, so the next start does not try it again.
    EXPECT_TRUE(TDesktopSettings().Language().isEmpty());
}

// Qt's own buttons and dialogs follow the language, whatever the system's locale.
TEST_F(LanguageTest, QtsOwnTextsFollowTheLanguage) {
    // A new box for each call, since it takes the texts of its standard buttons when it is made.
    // It is never shown, so nothing waits for an answer.
    auto cancel = [] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Melvort"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    };
    // The second argument of ApplyLanguage() takes the place of the system's locale. It
    // contradicts the language each time, American with German and German with English, so a
    // button that followed the system would show the wrong word.
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    ASSERT_TRUE(ApplyLanguage(TLanguage::German, american));
    EXPECT_EQ(cancel(), "Abbrechen");
    ASSERT_TRUE(ApplyLanguage(TLanguage::English, QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(cancel(), "Cancel");
    // Repeated after English, to show that Qt's English texts do not linger once German is set
    // again.
    ASSERT_TRUE(ApplyLanguage(TLanguage::German, american));
    EXPECT_EQ(cancel(), "Abbrechen");
}

#endif

}  // namespace
}  // namespace melvort
