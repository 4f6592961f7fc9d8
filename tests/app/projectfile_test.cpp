/*
 * Drives the main form through saving, opening and starting projects, then checks both the bytes
 * on disk and the state of the form. A typical test builds a panel or writes a file by hand, opens
 * or saves it through the fixture, and compares sheets, ports, window title and the collected
 * `messages`. The tests work on one live form, so what an earlier step left in it counts for the
 * next one. Refused files and cancelled dialogs are therefore checked by what has stayed the same
 * as much as by the message shown.
 */
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include "MainFormFixture.h"
#include "elements/SheetBckgnd.h"
#include "instruments/NumericDisp.h"
#include "ports/ComPort.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

using testing::MainFormTest;

// WriteOnly truncates a file that already exists. The destructor of `f` closes it, so the bytes
// are on disk when the caller opens the same path. A failed ASSERT_TRUE returns from this helper
// only; the calling test runs on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ProjectFileTest : public MainFormTest {
  protected:
    // An index out of range throws from at(), while an element of another type gives null. The
    // tests dereference the result unchecked, so most assert the element count first.
    TKXNumericDisp* Display(int sheet, int index) {
        return dynamic_cast<TKXNumericDisp*>(Sheet(sheet).Elements.at(static_cast<size_t>(index)));
    }

    // A panel with two ports, three named sheets, displays with settings of their own and
    // general settings that differ from the defaults.
    void BuildPanel() {
        // Relies on the form starting with a serial port at index 0; the static_cast does not
        // check this.
        auto* serial = static_cast<TComPort*>(form->Ports().At(0));
        serial->SetPort("/dev/ttyUSB3");
        serial->SetBaudrate(9600);
        serial->SetParity('O');
        serial->SetStopbit(2);
        serial->FilterActive = true;
        serial->FilterFrom = 100;
        serial->FilterTo = 200;
        // The port list takes over the new object and hands back a pointer to it. It becomes index
        // 1, behind the serial port, and the saved section order and the later At(1) depend on
        // that.
        auto* udp =
            static_cast<TUDPPort*>(form->Ports().Add(std::make_unique<TUDPPort>(form->Terminal())));
        udp->SetLocalIP("127.0.0.1");
        udp->SetRemotePort("16000");

        // The first sheet is still the current one here, so this display lands on sheet 0.
        TKXElement* a = AddNumericDisplay();
        a->SetDenom("Temperatur");
        a->SetSource("(#7-32)/1,8");
        // A negative coordinate, so that the sign has to survive as well: it is saved as `x=-5`.
        a->SetLeft(-5);
        a->SetTop(30);
        Sheet(0).SetEditColor(0x00112233);
        form->TabStrip->SetCaption(0, "Kessel");
        form->TabStrip->AddTab();
        form->TabStrip->AddTab();
        // Must come before the next two displays, because new elements go to the selected sheet.
        // The sheets thus hold 1, 0 and 2 elements, and the middle one keeps its default caption.
        form->TabStrip->SelectTab(2);
        auto* b = static_cast<TKXNumericDisp*>(AddNumericDisplay());
        b->SetSource("#5+1");
        b->SetDecimal(3);
        b->SetUnit("V");
        b->SetShowUnit(true);
        b->SetFont({"DejaVu Sans Mono", 12, 0x000000FF, true, false, true, false});
        AddNumericDisplay()->SetSource("max(#1;#2)");
        // The caption contains quotes although captions are stored between quotes, so writing and
        // reading must agree on how to tell them apart.
        form->TabStrip->SetCaption(2, "Pumpe \"B\"");
        form->Band->compileState->setChecked(false);
        form->Band->consoleActive->setChecked(true);
    }
};

TEST_F(ProjectFileTest, SaveNewOpenRestoresThePanelAndSavesTheSameBytes) {
    BuildPanel();
    const QString first = Path("anlage.melv");
    SaveAs(first);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form->windowTitle(), "anlage - Melvort");
    const QByteArray saved = ReadAll(first);
    ASSERT_FALSE(saved.isEmpty());

    // Sections: settings, ports, then each sheet followed by its elements.
    QStringList sections;
    // Splitting at '\n' leaves the '\r' on each line; trimmed() removes it before the names are
    // compared.
    for (const QByteArray& line : saved.split('\n')) {
        if (line.startsWith("KX")) {
            sections << QString::fromUtf8(line.trimmed());
        }
    }
    EXPECT_EQ(sections,
              (QStringList{"KXGENERAL", "KXCOMPORT", "KXUDPPORT", "KXSHEET", "KXNUMERICDISP",
                           "KXSHEET", "KXSHEET", "KXNUMERICDISP", "KXNUMERICDISP"}));
    EXPECT_TRUE(saved.contains("showCompileState false\r\n"));
    EXPECT_TRUE(saved.contains("consoleActive true\r\n"));
    EXPECT_TRUE(saved.contains("position x=-5 y=30\r\n"));

    // Clears the panel first, so that ports, sheets and captions found after opening can only come
    // from the file.
    form->Files().NewProject();
    EXPECT_EQ(form->Ports().Count(), 0);
    EXPECT_EQ(WS().SheetList.size(), 1u);
    EXPECT_TRUE(Sheet(0).Elements.empty());
    EXPECT_EQ(form->TabStrip->GetCaption(0), "Blatt 1");
    EXPECT_EQ(form->windowTitle(), "Melvort");
    // The general settings stay as they were.
    EXPECT_FALSE(form->Band->compileState->isChecked());
    // NewProject keeps these two settings, so they are turned to the opposite of the saved values
    // by hand. Otherwise the checks after opening would pass even if the file's settings were
    // ignored.
    form->Band->compileState->setChecked(true);
    form->Band->consoleActive->setChecked(false);

    Open(first);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form->windowTitle(), "anlage - Melvort");
    // Opening ends in edit mode on the first tab, although BuildPanel had selected the third.
    EXPECT_EQ(form->ModeBar->ActiveIndex(), TPageBand::kEdit);
    EXPECT_EQ(form->TabStrip->ActiveIndex(), 0);
    ASSERT_EQ(form->Ports().Count(), 2);
    // The dynamic_cast also proves that the port came back with its type and at its old position.
    auto* serial = dynamic_cast<TComPort*>(form->Ports().At(0));
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->GetPort(), "/dev/ttyUSB3");
    EXPECT_EQ(serial->GetParity(), 'O');
    EXPECT_EQ(serial->FilterTo.load(), 200);
    ASSERT_NE(dynamic_cast<TUDPPort*>(form->Ports().At(1)), nullptr);
    ASSERT_EQ(WS().SheetList.size(), 3u);
    EXPECT_EQ(form->TabStrip->GetCaption(0), "Kessel");
    EXPECT_EQ(form->TabStrip->GetCaption(1), "Blatt 2");
    EXPECT_EQ(form->TabStrip->GetCaption(2), "Pumpe \"B\"");
    EXPECT_EQ(Sheet(0).GetEditColor(), 0x00112233u);
    ASSERT_EQ(Sheet(0).Elements.size(), 1u);
    EXPECT_TRUE(Sheet(1).Elements.empty());
    ASSERT_EQ(Sheet(2).Elements.size(), 2u);
    EXPECT_EQ(Display(0, 0)->GetDenom(), "Temperatur");
    EXPECT_EQ(Display(0, 0)->x(), -5);
    EXPECT_EQ(Display(2, 0)->GetDecimal(), 3);
    EXPECT_EQ(Display(2, 0)->GetFont().Name, "DejaVu Sans Mono");
    EXPECT_FALSE(form->Band->compileState->isChecked());
    EXPECT_TRUE(form->Band->consoleActive->isChecked());

    const QString second = Path("zweite.melv");
    SaveAs(second);
    // Covers values not checked one by one above, such as the baud rate or the unit: one that is
    // written but not read back would change the bytes of the second file.
    EXPECT_EQ(ReadAll(second), saved);
}

// The sheet's section carries its tab caption and then its background's keys, in this order.
TEST_F(ProjectFileTest, SheetSectionWritesTheBackgroundKeysInTheirOrder) {
    // The test creates no such picture; the name, mode and sizes must be written all the same.
    Sheet(0).SetPicFile("fehlt.png");
    Sheet(0).SetPicMode(TSheetBckgnd::Stretch);
    Sheet(0).SetPicWidth(640);
    Sheet(0).SetPicHeight(480);
    Sheet(0).SetBckColor(0x00010203);
    Sheet(0).SetEditColor(0x00112233);
    const QString path = Path("blatt.melv");
    SaveAs(path);
    const QByteArray saved = ReadAll(path);
    const qsizetype start = saved.indexOf("KXSHEET\r\n");
    ASSERT_GE(start, 0);
    const QByteArray section = saved.mid(start);
    QByteArrayList keys;
    // mid(1) skips the KXSHEET line itself. The section ends at a blank line or at the next line
    // starting with KX, so keys of later sections are not collected.
    for (const QByteArray& line : section.split('\n').mid(1)) {
        if (line.trimmed().isEmpty() || line.startsWith("KX")) {
            break;
        }
        keys << line.trimmed();
    }
    // Colours are written as a dollar sign and eight hex digits: 0x00010203 becomes $00010203.
    EXPECT_EQ(keys, (QByteArrayList{"name \"Blatt 1\"", "picFile \"fehlt.png\"", "picMode stretch",
                                    "picWidth 640", "picHeight 480", "bckColor $00010203",
                                    "editColor $00112233"}));
}

TEST_F(ProjectFileTest, OddFilesLoadWhatTheyCan) {
    const QString path = Path("odd.melv");
    // The lines end in a bare '\n', not the "\r\n" that saving writes, and must load too. The
    // display placed before any sheet goes to the first sheet, which the first sheet section then
    // names instead of adding another. KXSHEETS counts as such a section, so two sheets result,
    // the first with two displays.
    WriteAll(path,
             "Kopfzeile ohne Bedeutung\n"
             "KXNUMERICDISP\n"
             "denom \"vor dem Blatt\"\n"
             "\n"
             "KXUNBEKANNT\n"
             "denom \"verloren\"\n"
             "KXSHEETS\n"
             "name \"Erstes\"\n"
             "irgendwas ohne Schlüssel\n"
             "KXNUMERICDISP\n"
             "position x=5 y=abc\n"
             "size x=120\n"
             "decimal -1\n"
             "showName TRUE\n"
             "KXSHEET\n"
             "name \"Zweites\"\n");
    Open(path);
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(WS().SheetList.size(), 2u);
    EXPECT_EQ(form->TabStrip->GetCaption(0), "Erstes");
    EXPECT_EQ(form->TabStrip->GetCaption(1), "Zweites");
    ASSERT_EQ(Sheet(0).Elements.size(), 2u);
    // The denom below KXUNBEKANNT is dropped together with its section and does not overwrite that
    // of the display before it.
    EXPECT_EQ(Display(0, 0)->GetDenom(), "vor dem Blatt");
    TKXNumericDisp* odd = Display(0, 1);
    // One unreadable coordinate discards the whole position, so the valid x=5 is not applied
    // either. Likewise `size x=120` without a y leaves the size at 200 by 50.
    EXPECT_EQ(odd->pos(), QPoint(0, 0));
    EXPECT_EQ(odd->size(), QSize(200, 50));
    EXPECT_EQ(odd->GetDecimal(), -1);
    // Uppercase TRUE does not switch the name on.
    EXPECT_FALSE(odd->GetShowName());
}

// A file that cannot be read leaves the project and its name as they were, so that a later
// save goes where the project came from, not over that file.
TEST_F(ProjectFileTest, UnreadableFileShowsTheMessageAndKeepsTheProject) {
    AddNumericDisplay();
    SaveAs(Path("anlage.melv"));
    Open(Path("gibtsnicht.melv"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Fehler beim Öffnen der Datei.\n" + Path("gibtsnicht.melv") +
                               "\nDie Datei existiert nicht.");
    EXPECT_EQ(form->windowTitle(), "anlage - Melvort");
    // The title shows only the base name, so the full path is compared as well.
    EXPECT_EQ(form->Files().Paths().FileName(), Path("anlage.melv"));
    EXPECT_EQ(Sheet(0).Elements.size(), 1u);
}

// Some other file chosen by mistake is refused, and one Ctrl+S afterwards saves the project
// where it belongs: the other file stays byte for byte.
TEST_F(ProjectFileTest, AFileThatIsNoProjectIsRefusedAndNeverOverwritten) {
    BuildPanel();
    SaveAs(Path("anlage.melv"));
    const QByteArray project = ReadAll(Path("anlage.melv"));
    const struct {
        const char* file;
        // A QByteArray with an explicit length keeps the NUL bytes in the picture's data. Built
        // from the bare literal it would end at the first NUL, after 8 of the 20 bytes.
        QByteArray bytes;
    } cases[] = {
        {"brief.txt", "Sehr geehrte Damen und Herren,\r\nanbei die Werte.\r\n"},
        {"bild.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)},
        {"fremd.melv", "KXUNBEKANNT\r\nwert 5\r\n"},
    };
    // The cases share one form, so the project has to survive three refusals in a row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        const QString path = Path(c.file);
        WriteAll(path, c.bytes);
        Open(path);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "Fehler beim Öffnen der Datei.\n" + path +
                                   "\nDie Datei ist kein Melvort-Projekt.");
        EXPECT_EQ(form->windowTitle(), "anlage - Melvort");
        ASSERT_EQ(WS().SheetList.size(), 3u);
        EXPECT_EQ(Display(0, 0)->GetDenom(), "Temperatur");
        EXPECT_EQ(form->Ports().Count(), 2);

        // The key press goes to the focused sheet, so the shortcut itself is tested and not just
        // the save function behind it.
        WS().CurrentSheet->setFocus();
        QTest::keyClick(WS().CurrentSheet, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(ReadAll(path), c.bytes);
        EXPECT_EQ(ReadAll(Path("anlage.melv")), project);
        // Still the one message from opening: the save added none.
        EXPECT_EQ(messages.size(), 1);
    }
}

// An empty file is an empty project; saving fills it.
TEST_F(ProjectFileTest, AnEmptyFileOpensAsAnEmptyProject) {
    // Gives the old project an element, so that the empty sheet below shows that opening replaced
    // it.
    AddNumericDisplay();
    WriteAll(Path("leer.melv"), "");
    Open(Path("leer.melv"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form->windowTitle(), "leer - Melvort");
    EXPECT_TRUE(Sheet(0).Elements.empty());
    form->Files().SaveProject();
    EXPECT_TRUE(ReadAll(Path("leer.melv")).startsWith("KXGENERAL"));
}

TEST_F(ProjectFileTest, SaveAsAsksBeforeReplacingAFile) {
    AddNumericDisplay();
    const QString existing = Path("da.melv");
    WriteAll(existing, "KXGENERAL\r\n");
    QStringList asked;
    bool replace = false;
    // Both locals are captured by reference, so setting `replace` later changes the answer without
    // installing a new handler.
    form->Files().AskOverwrite = [&](const QString& file) {
        asked << file;
        return replace;
    };

    // "Nein": the file stays as it was, and so does the project's name.
    SaveAs(existing);
    EXPECT_EQ(asked, QStringList{existing});
    EXPECT_EQ(ReadAll(existing), "KXGENERAL\r\n");
    EXPECT_EQ(form->windowTitle(), "Melvort");
    EXPECT_TRUE(form->Files().Paths().FileName().isEmpty());

    // A new name is not asked about.
    SaveAs(Path("neu.melv"));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(ReadAll(Path("neu.melv")).contains("KXNUMERICDISP"));

    // "Ja": replaced.
    replace = true;
    // The project is called neu.melv by now; a confirmed replacement also moves its name to
    // da.melv.
    SaveAs(existing);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(ReadAll(existing).contains("KXNUMERICDISP"));
    EXPECT_EQ(form->windowTitle(), "da - Melvort");
    EXPECT_TRUE(messages.isEmpty());
}

// A FIFO or a link to a device given as the project is refused at once with the file and the
// reason; the window stays usable.
TEST_F(ProjectFileTest, SomethingThatIsNoRegularFileIsRefusedWithTheReason) {
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never
    // reaches an end. A loader that simply opened and read these would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("rohr.melv")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", Path("null.melv")));
    for (const QString& name : {QStringLiteral("rohr.melv"), QStringLiteral("null.melv")}) {
        SCOPED_TRACE(name.toStdString());
        messages.clear();
        Open(Path(name));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "Fehler beim Öffnen der Datei.\n" + Path(name) +
                                   "\nDas ist keine gewöhnliche Datei (Gerät, Pipe oder Socket).");
        EXPECT_EQ(WS().SheetList.size(), 1u);
    }
}

TEST_F(ProjectFileTest, SaveIntoAnUnwritablePlaceShowsTheMessageAndChangesNothing) {
    const QString existing = Path("da.melv");
    WriteAll(existing, "KXGENERAL\r\n");
    AddNumericDisplay();
    // The folder `fehlt` does not exist and must not be created by saving. The file of the same
    // name one level up has to stay untouched.
    SaveAs(Path("fehlt/da.melv"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Fehler beim Speichern: Datei kann nicht geöffnet werden.");
    EXPECT_FALSE(QFile::exists(Path("fehlt/da.melv")));
    EXPECT_EQ(ReadAll(existing), "KXGENERAL\r\n");

    // A file name that is taken by a folder cannot be replaced either.
    QDir(dir.path()).mkdir("ordner.melv");
    SaveAs(Path("ordner.melv"));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(QFileInfo(Path("ordner.melv")).isDir());
}

TEST_F(ProjectFileTest, CancelledDialogsChangeNothing) {
    AddNumericDisplay();
    // An empty string is the dialogs' answer for cancel.
    form->Files().AskOpenFile = [] { return QString(); };
    form->Files().OpenProject();
    EXPECT_EQ(Sheet(0).Elements.size(), 1u);
    form->Files().AskSaveFile = [] { return QString(); };
    form->Files().SaveProject();  // no name yet: asks, and the answer is cancel
    EXPECT_EQ(form->windowTitle(), "Melvort");
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace melvort
