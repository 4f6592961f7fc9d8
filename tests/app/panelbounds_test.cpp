#include <QAction>
#include <QMenu>
#include <string>

#include "MainFormFixture.h"
#include "app/UndoControl.h"
#include "elements/CopyPaste.h"
#include "elements/PanelBounds.h"

namespace melvort {
namespace {

using testing::MainFormTest;

// Panels larger than a sheet or a project may hold: a file loads up to the bounds and says
// what it left out; adding, pasting and new sheets stop at them. The bounds are lowered so
// that small files show it.
class PanelBoundsTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        WS().Bounds.Limits = {3, 3, 7};
    }

    QString WriteProject(const std::string& text) {
        const QString path = Path("gross.melv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    static std::string SheetSection(const std::string& name) {
        return "KXSHEET\r\nname \"" + name + "\"\r\n";
    }
    static std::string Leds(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "KXLED\r\ndenom \"L" + std::to_string(i) + "\"\r\n";
        }
        return text;
    }
    std::vector<size_t> ElementsPerSheet() const {
        std::vector<size_t> counts;
        for (const TSheet* sheet : WS().SheetList) {
            counts.push_back(sheet->Elements.size());
        }
        return counts;
    }
    QAction* NewSheetAction() const {
        for (QAction* a : form->TabStrip->Menu()->actions()) {
            if (a->text() == "Neues Blatt") {
                return a;
            }
        }
        return nullptr;
    }
};

TEST_F(PanelBoundsTest, AFileBeyondTheBoundsLoadsUpToThemAndSaysWhatWasLeftOut) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<size_t> loaded;
        QStringList leftOut;
    };
    const std::vector<Case> cases = {
        {"one sheet too full",
         SheetSection("Kessel") + Leds(5),
         {3},
         {"Blatt „Kessel“: 2 Elemente weggelassen (ein Blatt fasst höchstens 3 Elemente)."}},
        {"elements before the first sheet section count on the first sheet",
         Leds(2) + SheetSection("Kessel") + Leds(2),
         {3},
         {"Blatt „Kessel“: 1 Elemente weggelassen (ein Blatt fasst höchstens 3 Elemente)."}},
        {"the project full",
         SheetSection("A") + Leds(3) + SheetSection("B") + Leds(3) + SheetSection("C") + Leds(3),
         {3, 3, 1},
         {"Blatt „C“: 2 Elemente weggelassen (ein Projekt fasst höchstens 7 Elemente)."}},
        {"too many sheets: the rest go with their elements",
         SheetSection("A") + SheetSection("B") + Leds(1) + SheetSection("C") + SheetSection("D") +
             Leds(2) + SheetSection("E"),
         {0, 1, 0},
         {"2 weitere Blätter mit zusammen 2 Elementen weggelassen (ein Projekt fasst höchstens 3 "
          "Blätter)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const QString path = WriteProject(c.text);
        Open(path);
        EXPECT_EQ(ElementsPerSheet(), c.loaded);
        ASSERT_EQ(messages.size(), 1);
        const QString& message = messages.front();
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Die Datei „%1“ ist zu groß").arg(QDir::toNativeSeparators(path))))
            << message.toStdString();
        for (const QString& line : c.leftOut) {
            EXPECT_TRUE(message.contains(line)) << message.toStdString();
        }
        // Saving what was read under the file's name would cut the file short.
        EXPECT_TRUE(form->Files().Paths().FileName().isEmpty());
        EXPECT_EQ(form->windowTitle(), "Melvort");
    }
}

TEST_F(PanelBoundsTest, AFileWithinTheBoundsKeepsItsNameAndSaysNothing) {
    const QString path = WriteProject(SheetSection("A") + Leds(3) + SheetSection("B") + Leds(3));
    Open(path);
    EXPECT_EQ(ElementsPerSheet(), (std::vector<size_t>{3, 3}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form->Files().Paths().FileName(), path);
}

// The bounds hold for reading a file only: undo and redo bring back what they took away
// through the sections' create routines, also after a file whose last sheet was left out.
TEST_F(PanelBoundsTest, UndoAndRedoAfterALoadThatLeftSheetsOut) {
    Open(WriteProject(SheetSection("A") + SheetSection("B") + SheetSection("C") +
                      SheetSection("D") + Leds(2)));
    ASSERT_EQ(ElementsPerSheet(), (std::vector<size_t>{0, 0, 0}));
    form->Band->addButtons.at(1)->click();
    ASSERT_EQ(Sheet(0).Elements.size(), 1u);
    ASSERT_TRUE(form->Undo().Undo());
    EXPECT_EQ(Sheet(0).Elements.size(), 0u);
    ASSERT_TRUE(form->Undo().Redo());
    EXPECT_EQ(Sheet(0).Elements.size(), 1u);
}

TEST_F(PanelBoundsTest, AddingPastingAndNewSheetsStopAtTheBoundsWithAMessage) {
    SelectMode(1);
    QPushButton* addNumeric = form->Band->addButtons.at(1);
    for (int i = 0; i < 3; ++i) {
        addNumeric->click();
    }
    EXPECT_TRUE(messages.isEmpty());
    addNumeric->click();
    EXPECT_EQ(Sheet(0).Elements.size(), 3u);
    EXPECT_EQ(messages, QStringList({"Kein Platz mehr: ein Blatt fasst höchstens 3 Elemente."}));

    CopyElement(*Sheet(0).Elements.front());
    messages.clear();
    MenuPaste();
    EXPECT_EQ(Sheet(0).Elements.size(), 3u);
    EXPECT_EQ(messages, QStringList({"Kein Platz mehr: ein Blatt fasst höchstens 3 Elemente."}));

    // On a second sheet the project's bound of 7 stops the paste after 4 more.
    NewSheetAction()->trigger();
    form->TabStrip->SelectTab(1);
    messages.clear();
    for (int i = 0; i < 5; ++i) {
        MenuPaste();
    }
    EXPECT_EQ(Sheet(1).Elements.size(), 3u);
    form->TabStrip->SelectTab(0);
    NewSheetAction()->trigger();
    form->TabStrip->SelectTab(2);
    MenuPaste();
    addNumeric->click();
    EXPECT_EQ(Sheet(2).Elements.size(), 1u);
    EXPECT_EQ(messages, QStringList({"Kein Platz mehr: ein Blatt fasst höchstens 3 Elemente.",
                                     "Kein Platz mehr: ein Blatt fasst höchstens 3 Elemente.",
                                     "Kein Platz mehr: ein Projekt fasst höchstens 7 Elemente."}));

    messages.clear();
    NewSheetAction()->trigger();
    EXPECT_EQ(WS().SheetList.size(), 3u);
    EXPECT_EQ(form->TabStrip->TabCount(), 3);
    EXPECT_EQ(messages, QStringList({"Kein Platz mehr: ein Projekt fasst höchstens 3 Blätter."}));
}

// The real bound per sheet: that many displays stacked at one place, the worst case for
// Qt's painting of overlapping siblings, open and paint on both pages.
TEST_F(PanelBoundsTest, AFullSheetOfStackedDisplaysPaints) {
    WS().Bounds.Limits = {};
    std::string text = SheetSection("Stapel");
    for (size_t i = 0; i <= TPanelBounds::kMaxElementsPerSheet; ++i) {
        text += "KXNUMERICDISP\r\nsource \"#1\"\r\n";
    }
    Open(WriteProject(text));
    EXPECT_EQ(Sheet(0).Elements.size(), TPanelBounds::kMaxElementsPerSheet);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("Blatt „Stapel“: 1 Elemente weggelassen"));
    EXPECT_FALSE(form->grab().isNull());
    SelectMode(0);
    EXPECT_FALSE(form->grab().isNull());
}

}  // namespace
}  // namespace melvort
