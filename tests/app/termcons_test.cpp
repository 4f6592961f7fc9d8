#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <string>

#include "app/ConsoleSheet.h"
#include "app/TermSheet.h"

namespace melvort {
namespace {

void Feed(TTerm& term, const std::string& chars) {
    for (char c : chars) {
        term.AddChar(c);
    }
}

TEST(Terminal, CharactersFillLinesOfEighty) {
    TTerm term(nullptr);
    Feed(term, std::string(80, 'a') + std::string(5, 'b'));
    term.Refresh();
    EXPECT_EQ(term.TextView->toPlainText(), QString(80, u'a') + "\nbbbbb");

    // After 8000 characters the ring starts again at line 0 and shows only the newest lines.
    Feed(term, std::string(8000 - 85, 'c') + "dd");
    term.Refresh();
    EXPECT_EQ(term.TextView->toPlainText(), "dd");

    term.Clear();
    term.Refresh();
    EXPECT_TRUE(term.TextView->toPlainText().isEmpty());
    Feed(term, "x");
    term.Refresh();
    EXPECT_EQ(term.TextView->toPlainText(), "x");
}

TEST(Terminal, GridKeepsTheNewestCommands) {
    TTerm term(nullptr);
    for (int i = 1; i <= 59; ++i) {
        term.AddCommand("'#7F1;'", false);
    }
    term.Refresh();
    term.AddCommand("'#5F1;'", true);
    term.AddCommand("", true);  // ignored
    term.Refresh();
    ASSERT_EQ(term.Grid->rowCount(), 51);
    EXPECT_EQ(term.Grid->item(0, 0)->text(), "10 | '#7F1;'");
    EXPECT_EQ(term.Grid->item(0, 1)->text(), "");
    EXPECT_EQ(term.Grid->item(50, 0)->text(), "60 | '#5F1;'");
    EXPECT_EQ(term.Grid->item(50, 1)->text(), "x");
    EXPECT_EQ(term.Grid->horizontalHeaderItem(0)->text(), "Gefilterte Befehle");
    EXPECT_EQ(term.Grid->horizontalHeaderItem(1)->text(), "verarbeitet");

    term.Clear();
    EXPECT_EQ(term.Grid->rowCount(), 0);
    term.AddCommand("'#1F1;'", false);
    term.Refresh();
    EXPECT_EQ(term.Grid->item(0, 0)->text(), "1 | '#1F1;'");
}

TEST(Console, ShowsChannelZeroTextLineByLine) {
    TCons cons(nullptr);
    EXPECT_EQ(cons.View->toPlainText(), "Konsole");
    cons.SetActive(true);
    cons.Clear();
    cons.AddText("SHallo\\nWelt");
    cons.AddText("F12,3");
    QCoreApplication::processEvents();
    EXPECT_EQ(cons.View->toPlainText(), "Hallo\nWelt12,3");

    cons.SetActive(false);
    cons.AddText("SNicht\\n");
    QCoreApplication::processEvents();
    EXPECT_EQ(cons.View->toPlainText(), "Hallo\nWelt12,3");
}

TEST(Console, KeepsAtMost201Lines) {
    TCons cons(nullptr);
    cons.SetActive(true);
    cons.Clear();
    for (int i = 1; i <= 300; ++i) {
        cons.AddText("SZeile " + std::to_string(i) + "\\n");
    }
    cons.Flush();
    ASSERT_EQ(cons.Lines().size(), 201);
    EXPECT_EQ(cons.Lines().first(), "Zeile 101");
    EXPECT_EQ(cons.Lines().at(199), "Zeile 300");
    EXPECT_EQ(cons.Lines().last(), "");
}

}  // namespace
}  // namespace melvort
