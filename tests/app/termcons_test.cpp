/*
 * Tests the two text views for received data: TTerm, which has a ring of characters beside a grid
 * of numbered commands, and TCons, which shows text line by line. Input is handed over directly,
 * and Refresh, Flush or the event loop then brings the view up to date before it is compared.
 * ChangeLog listens on a view's document to tell appending from rewriting. The flood test drives
 * the console through the main form instead, with a UDP sender on a thread of its own.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <thread>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/ConsoleSheet.h"
#include "app/TermSheet.h"
#include "ports/PortTestSupport.h"
#include "ports/UdpPort.h"

namespace melvort {
namespace {

// Records how the text of a view changes: a view that only appends never removes.
class ChangeLog : public QObject {
  public:
    // The connection sees only later changes, so create the log after the text that is to count as
    // already shown. With the log as context object, the connection ends when the log goes.
    explicit ChangeLog(QTextDocument* document) {
        connect(document, &QTextDocument::contentsChange, this,
                [this](int position, int removed, int added) {
                    // A change that only removes also has a position, which must not count as a
                    // place where text was added.
                    if (added > 0) {
                        firstAddedAt = std::min(firstAddedAt, position);
                    }
                    removedChars += removed;
                });
    }
    int removedChars = 0;
    // Stays at INT_MAX until something is added, so a check on the position also fails when
    // nothing arrived.
    int firstAddedAt = INT_MAX;
};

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
    // The 85 characters from before and 7915 more make 8000, which is 100 lines of 80. The two d
    // are therefore the first characters of the second round.
    term.Refresh();
    EXPECT_EQ(term.TextView->toPlainText(), "dd");

    // Clear has to reset the write position too: the x fed afterwards must stand alone at the
    // start.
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
    // Fills the grid before the last command comes, so the second refresh has to update existing
    // rows.
    term.Refresh();
    term.AddCommand("'#5F1;'", true);
    term.AddCommand("", true);  // ignored
    term.Refresh();
    // 60 commands were counted, the empty one not among them. 51 rows leave the numbers 10 to 60,
    // since 60 - 51 + 1 = 10.
    ASSERT_EQ(term.Grid->rowCount(), 51);
    EXPECT_EQ(term.Grid->item(0, 0)->text(), "10 | '#7F1;'");
    EXPECT_EQ(term.Grid->item(0, 1)->text(), "");
    EXPECT_EQ(term.Grid->item(50, 0)->text(), "60 | '#5F1;'");
    EXPECT_EQ(term.Grid->item(50, 1)->text(), "x");
    EXPECT_EQ(term.Grid->horizontalHeaderItem(0)->text(), "Gefilterte Befehle");
    EXPECT_EQ(term.Grid->horizontalHeaderItem(1)->text(), "verarbeitet");

    // The grid is empty at once, without a Refresh, and the numbering starts again at 1.
    term.Clear();
    EXPECT_EQ(term.Grid->rowCount(), 0);
    term.AddCommand("'#1F1;'", false);
    term.Refresh();
    EXPECT_EQ(term.Grid->item(0, 0)->text(), "1 | '#1F1;'");
}

// Only the new characters reach the view while the ring has not wrapped.
TEST(Terminal, RefreshAppendsTheNewCharacters) {
    TTerm term(nullptr);
    Feed(term, std::string(100, 'a'));
    term.Refresh();
    ChangeLog log(term.TextView->document());
    Feed(term, std::string(70, 'b'));
    term.Refresh();
    EXPECT_EQ(log.removedChars, 0);
    // The document holds 100 characters and the break after the 80th, so appended text begins at
    // position 101.
    EXPECT_EQ(log.firstAddedAt, 100 + 1);
    EXPECT_EQ(term.TextView->toPlainText(), QString(80, u'a') + "\n" + QString(20, u'a') +
                                                QString(60, u'b') + "\n" + QString(10, u'b'));
    // Exactly at a line's end, then into the next line.
    Feed(term, std::string(70, 'c'));
    // 170 characters were in and 70 more make 240, three full lines. The break must appear only
    // once the d needs a fourth line, and still without removing anything.
    term.Refresh();
    Feed(term, "d");
    term.Refresh();
    EXPECT_EQ(log.removedChars, 0);
    EXPECT_EQ(term.TextView->toPlainText().section(u'\n', 2),
              QString(10, u'b') + QString(70, u'c') + "\nd");
}

TEST(Console, ShowsChannelZeroTextLineByLine) {
    TCons cons(nullptr);
    EXPECT_EQ(cons.View->toPlainText(), "Konsole");
    cons.SetActive(true);
    cons.Clear();
    // The leading S or F gives the kind of value and is not shown. The line break is sent as the
    // two characters backslash and n, not as a newline byte.
    cons.AddText("SHallo\\nWelt");
    cons.AddText("F12,3");
    // No Flush is called here: the event loop alone has to bring the queued text into the view.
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
    // 300 breaks leave an empty open line at the end, 301 lines in all. The newest 201 are "Zeile
    // 101" to "Zeile 300" and that empty line.
    ASSERT_EQ(cons.Lines().size(), 201);
    EXPECT_EQ(cons.Lines().first(), "Zeile 101");
    EXPECT_EQ(cons.Lines().at(199), "Zeile 300");
    EXPECT_EQ(cons.Lines().last(), "");
}

// A device that never sends a line break: the line is broken at the limit, and the view only
// gets the new text appended.
TEST(Console, LongLinesAreBrokenAndTheViewOnlyAppends) {
    TCons cons(nullptr);
    cons.SetActive(true);
    cons.Clear();
    cons.AddText("S" + std::string(1000, 'a'));
    cons.Flush();
    ChangeLog log(cons.View->document());
    // With the 1000 characters already shown, these nine make one run of 10000 without a break.
    for (int i = 0; i < 9; ++i) {
        cons.AddText("S" + std::string(1000, 'a'));
    }
    cons.Flush();
    EXPECT_EQ(log.removedChars, 0);
    EXPECT_EQ(log.firstAddedAt, 1000);
    ASSERT_EQ(cons.Lines().size(), 3);
    EXPECT_EQ(cons.Lines()[0].size(), TCons::kMaxLineLength);
    EXPECT_EQ(cons.Lines()[1].size(), TCons::kMaxLineLength);
    EXPECT_EQ(cons.Lines()[2].size(), 10000 - 2 * TCons::kMaxLineLength);
    EXPECT_EQ(cons.View->toPlainText(), cons.Lines().join(u'\n'));

    // More lines than the console keeps in one go: the view holds the same 201 lines.
    std::string many = "S";
    // The 1 still joins the open line left from above. Of the lines after it, 101 to 300 and the
    // empty last one remain, 201 together.
    for (int i = 1; i <= 300; ++i) {
        many += std::to_string(i) + "\\n";
    }
    cons.AddText(many);
    cons.Flush();
    ASSERT_EQ(cons.Lines().size(), TCons::kMaxLines);
    EXPECT_EQ(cons.Lines().first(), "101");
    EXPECT_EQ(cons.View->toPlainText(), cons.Lines().join(u'\n'));
}

// The receive thread outruns the user-interface thread: the queue keeps its bound and the
// console says how much it dropped.
TEST(Console, SurplusIsDroppedWithANote) {
    TCons cons(nullptr);
    cons.SetActive(true);
    cons.Clear();
    const std::string text = "S" + std::string(999, 'z');
    // The division takes each text with its S, 1000 characters, whereas 999 of them are shown or
    // counted as dropped.
    const size_t kept = TCons::kMaxPendingChars / text.size();
    for (size_t i = 0; i < kept + 50; ++i) {
        cons.AddText(text);
    }
    std::string umlauts = "S";
    for (int i = 0; i < 600; ++i) {
        umlauts += "\xC3\xA4";  // one character in two bytes
    }
    cons.AddText(umlauts);
    cons.Flush();
    // 50 surplus texts give 49950 and the umlauts 600, so the note says 50550. Counting bytes
    // would give 1200 for the umlauts.
    const QString note = QStringLiteral("… %1 Zeichen verworfen").arg(50 * 999 + 600);
    ASSERT_TRUE(cons.Lines().contains(note)) << cons.Lines().last().toStdString();
    EXPECT_EQ(cons.Lines().last(), "");
    // Adds up the lines because the text without breaks is split at the line limit; the breaks put
    // in there are not counted.
    qsizetype shown = 0;
    for (const QString& line : cons.Lines()) {
        if (line != note) {
            shown += line.size();
        }
    }
    EXPECT_EQ(shown, static_cast<qsizetype>(kept * 999));
    EXPECT_EQ(cons.View->toPlainText(), cons.Lines().join(u'\n'));

    // The next flush starts from an empty queue.
    cons.AddText("Sweiter");
    cons.Flush();
    EXPECT_EQ(cons.Lines().last(), "weiter");
}

// A device floods the console over loopback UDP without a single line break: the panel keeps
// a bounded console and stays alive.
class ConsoleFlood : public testing::MainFormTest {};

TEST_F(ConsoleFlood, TextWithoutLineBreaksOverUdpStaysBounded) {
    form->Ports().Clear();
    testing::UdpPeer device;
    const uint16_t panelPort = testing::FreeUdpPort();
    auto* udp = static_cast<TUDPPort*>(form->AddUdpPort());
    udp->SetLocalIP("127.0.0.1");
    udp->SetLocalPort(std::to_string(panelPort));
    udp->SetRemoteIP("127.0.0.1");
    udp->SetRemotePort(device.PortText());
    SelectMode(TPageBand::kConsole);
    form->Band->consoleActive->setChecked(true);
    QTest::mouseClick(form->Band->consoleConnect.connect, Qt::LeftButton);
    ASSERT_TRUE(form->Connection().Connected());

    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    // The thread uses just the peer and the two atomics and touches no widget. Put no ASSERT
    // between here and join(): it would return early, and destroying a joinable std::thread ends
    // the program.
    std::thread flood([&] {
        const std::string command = "#0S" + std::string(200, 'x') + ";";
        while (!stop.load()) {
            device.SendTo(panelPort, command);
            ++sent;
        }
    });
    // Waits with the event loop running, so the console has to keep up with the flood while it
    // lasts.
    QTest::qWait(1500);
    stop = true;
    flood.join();
    QTest::qWait(200);
    form->Connection().Disconnect();
    // Lets updates still queued run, so that the view and Lines() can be compared.
    QCoreApplication::processEvents();

    EXPECT_GT(sent.load(), 0);
    const QStringList& lines = form->Cons->Lines();
    EXPECT_LE(lines.size(), TCons::kMaxLines);
    // The device sends no break, so a second line comes from the console itself, by splitting or
    // by a note.
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), TCons::kMaxLineLength);
    }
    EXPECT_EQ(form->Cons->View->toPlainText(), lines.join(u'\n'));
}

}  // namespace
}  // namespace melvort
