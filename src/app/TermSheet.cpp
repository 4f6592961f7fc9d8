/*
 * Passes received characters and commands from the receive thread to two widgets. AddChar and
 * AddCommand touch only the ring and the pending queue, each under its own lock, and never a
 * widget. Refresh, in the user-interface thread, takes what is new out under the lock and updates
 * the widgets after releasing it, so slow drawing does not hold up reception. The two locks are
 * never held together, so their order cannot cause a deadlock.
 */
#include "TermSheet.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextCursor>

namespace melvort {
namespace {

constexpr int kGridWidth = 300;

}  // namespace

TTerm::TTerm(QWidget* parent) : TRetranslating<QWidget>(parent) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    TextView = new QPlainTextEdit(this);
    TextView->setReadOnly(true);
    TextView->setFont(fixed);
    TextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextView->setObjectName(QStringLiteral("terminalText"));

    Grid = new QTableWidget(0, 2, this);
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setColumnWidth(0, kGridWidth - 90);
    Grid->setColumnWidth(1, 70);
    Grid->setFont(fixed);
    Grid->setWordWrap(false);
    Grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 4);
    // Both calls use the child widgets, so they must come after TextView and Grid are created.
    Clear();
    RetranslateUi();
}

void TTerm::RetranslateUi() {
    Grid->setHorizontalHeaderLabels({tr("Gefilterte Befehle"), tr("verarbeitet")});
}

void TTerm::resizeEvent(QResizeEvent*) {
    // There is no layout, so the children are placed by hand. The grid gets at most half the
    // width: a page 1000 wide gives it 300 and the text 700, a page 400 wide gives 200 to each.
    const int gridWidth = std::min(kGridWidth, width() / 2);
    TextView->setGeometry(0, 0, width() - gridWidth, height());
    Grid->setGeometry(width() - gridWidth, 0, gridWidth, height());
}

void TTerm::AddChar(char c) {
    std::lock_guard lock(ringLock_);
    int column = column_ + 1;
    int line = line_;
    if (column > kColumns) {
        column = 1;
        line = (line_ + 1) % kLines;
        if (line == 0) {
            ++round_;
        }
    }
    ring_[static_cast<size_t>(line)][static_cast<size_t>(column - 1)] = c;
    lineLength_[static_cast<size_t>(line)] = column;
    line_ = line;
    column_ = column;
    dirty_ = true;
}

void TTerm::AddCommand(std::string_view text, bool forwarded) {
    if (text.empty()) {
        return;
    }
    std::lock_guard lock(commandLock_);
    // Counted before the queue is trimmed, so dropped entries leave a gap in the numbers shown
    // instead of shifting the later ones.
    ++commandCount_;
    pending_.push_back({commandCount_, std::string(text), forwarded});
    // Older entries would scroll out of the grid anyway.
    while (pending_.size() > static_cast<size_t>(kGridRows)) {
        pending_.pop_front();
    }
}

void TTerm::Refresh() {
    RefreshText();
    RefreshGrid();
}

void TTerm::RefreshText() {
    QString text;
    bool append = false;
    {
        std::lock_guard lock(ringLock_);
        if (!dirty_) {
            return;
        }
        dirty_ = false;
        // Within the round the view shows, only the new characters are appended; after a
        // wrap the view starts again at line 0. Lines before the current one are full.
        append = round_ == shownRound_;
        int l = append ? shownLine_ : 0;
        int c = append ? shownColumn_ : 0;
        text.reserve((line_ - l + 1) * (kColumns + 1));
        for (; l <= line_; ++l, c = 0) {
            const int length = l < line_ ? kColumns : column_;
            if (c == 0 && l > 0) {
                text += u'\n';
            }
            text += QString::fromLatin1(ring_[static_cast<size_t>(l)].data() + c, length - c);
        }
        shownRound_ = round_;
        shownLine_ = line_;
        shownColumn_ = column_;
    }
    if (append) {
        QTextCursor end(TextView->document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
    } else {
        TextView->setPlainText(text);
    }
    TextView->moveCursor(QTextCursor::End);
}

void TTerm::RefreshGrid() {
    std::deque<Command> commands;
    {
        std::lock_guard lock(commandLock_);
        // Swapping empties the queue in one short step, and the rows are then built from the local
        // copy without the lock.
        commands.swap(pending_);
    }
    if (commands.empty()) {
        return;
    }
    Grid->setUpdatesEnabled(false);
    for (const Command& c : commands) {
        AddGridRow(c);
    }
    Grid->setUpdatesEnabled(true);
    Grid->scrollToBottom();
}

void TTerm::AddGridRow(const Command& command) {
    // At 51 rows the oldest goes first, so the insert below brings the grid back to 51 and never
    // beyond.
    if (Grid->rowCount() > kGridRows - 1) {
        Grid->removeRow(0);
    }
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    Grid->setItem(
        row, 0,
        new QTableWidgetItem(
            QString::number(command.number) + QStringLiteral(" | ") +
            QString::fromLatin1(command.text.data(), static_cast<qsizetype>(command.text.size()))));
    Grid->setItem(row, 1,
                  new QTableWidgetItem(command.forwarded ? QStringLiteral("x") : QString()));
}

void TTerm::Clear() {
    {
        std::lock_guard lock(ringLock_);
        for (auto& line : ring_) {
            line.fill(' ');
        }
        lineLength_.fill(0);
        line_ = 0;
        column_ = 0;
        // The view is emptied below, so nothing is left to draw. A character that arrives after
        // this block sets the flag again and appears with the next Refresh.
        dirty_ = false;
        round_ = 0;
        shownRound_ = 0;
        shownLine_ = 0;
        shownColumn_ = 0;
    }
    {
        std::lock_guard lock(commandLock_);
        pending_.clear();
        commandCount_ = 0;
    }
    TextView->clear();
    Grid->setRowCount(0);
}

}  // namespace melvort
