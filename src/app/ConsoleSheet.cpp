/*
 * Keeps the console's text twice: as the line list lines_ and as the document of a read-only text
 * view. AddText queues incoming text under lock_ and posts one Flush for the user-interface
 * thread. Flush empties the queue, splits the text into lines_ and gathers the same characters in
 * added_, which ShowAdded then hands to the view. lines_, added_ and addedLines_ are used without
 * the lock, so they belong to the user-interface thread.
 */
#include "ConsoleSheet.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "elements/UiPost.h"

namespace melvort {

TCons::TCons(QWidget* parent) : QWidget(parent) {
    View = new QPlainTextEdit(this);
    View->setReadOnly(true);
    View->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    View->setObjectName(QStringLiteral("consoleText"));
    QPalette pal = View->palette();
    pal.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    pal.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
    View->setPalette(pal);
    // The view drops its first line as the model does.
    View->document()->setMaximumBlockCount(kMaxLines);
    lines_ << tr("Konsole");
    View->setPlainText(lines_.join(u'\n'));
}

void TCons::resizeEvent(QResizeEvent*) {
    View->setGeometry(rect());
}

namespace {

// Characters of a UTF-8 text: every byte that does not continue a character.
size_t CountChars(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

// A text that does not fit is dropped whole, never cut. With 65,000 bytes waiting, one of 600
// would make 65,600, more than 65,536, so it only adds to the dropped count. Texts that arrive
// before the posted Flush has run share it.
void TCons::AddText(std::string_view text) {
    std::lock_guard lock(lock_);
    if (pendingChars_ + text.size() > kMaxPendingChars) {
        // The type letter is no character of the console.
        droppedChars_ += CountChars(text.substr(std::min<size_t>(1, text.size())));
    } else {
        pending_.emplace_back(text);
        pendingChars_ += text.size();
    }
    if (!flushQueued_) {
        flushQueued_ = true;
        PostToUserInterface(this, [this] { Flush(); });
    }
}

void TCons::Flush() {
    std::vector<std::string> texts;
    size_t dropped = 0;
    {
        // The queue is swapped out so that the receive thread never waits for the view.
        // flushQueued_ is cleared under the same lock, so a later text posts a new Flush. After a
        // direct call the posted one may find nothing and returns.
        std::lock_guard lock(lock_);
        texts.swap(pending_);
        pendingChars_ = 0;
        dropped = droppedChars_;
        droppedChars_ = 0;
        flushQueued_ = false;
    }
    if (texts.empty() && dropped == 0) {
        return;
    }
    for (const std::string& text : texts) {
        // The console may have been switched off after the text was decoded.
        if (!IsActive()) {
            continue;
        }
        SplitConsoleText(
            text,
            [this](std::string_view part) {
                Append(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
            },
            [this] { NewLine(); });
    }
    if (dropped > 0 && IsActive()) {
        AddDroppedNote(dropped);
    }
    ShowAdded();
}

void TCons::Append(QStringView part) {
    if (lines_.isEmpty()) {
        lines_ << QString();
    }
    // With 4090 characters in the last line, a part of 10 puts 6 there and 4 into a new line.
    while (!part.isEmpty()) {
        qsizetype room = kMaxLineLength - lines_.last().size();
        if (room <= 0) {
            NewLine();
            room = kMaxLineLength;
        }
        const QStringView piece = part.left(room);
        lines_.last() += piece;
        added_ += piece;
        part = part.mid(piece.size());
    }
}

// lines_, added_ and addedLines_ change together; ShowAdded relies on them agreeing.
void TCons::NewLine() {
    if (lines_.size() >= kMaxLines) {
        lines_.removeFirst();
    }
    lines_ << QString();
    added_ += u'\n';
    ++addedLines_;
}

void TCons::AddDroppedNote(size_t dropped) {
    AppendNoteLine(tr("… %1 Zeichen verworfen").arg(dropped));
}

// Ends an unfinished line first and its own afterwards, so the note shares its line with no device
// text.
void TCons::AppendNoteLine(const QString& text) {
    if (!lines_.isEmpty() && !lines_.last().isEmpty()) {
        NewLine();
    }
    Append(text);
    NewLine();
}

void TCons::AddNote(const QString& text) {
    Flush();  // the device's text that came before it
    AppendNoteLine(text);
    ShowAdded();
}

void TCons::ShowAdded() {
    if (addedLines_ >= kMaxLines) {
        // Everything shown before has scrolled out: the kept lines are shorter than the text.
        View->setPlainText(lines_.join(u'\n'));
    } else if (!added_.isEmpty()) {
        QTextCursor end(View->document());
        end.movePosition(QTextCursor::End);
        end.insertText(added_);
    }
    added_.clear();
    addedLines_ = 0;
    ScrollToEnd();
}

void TCons::Clear() {
    lines_ = QStringList{QString()};
    added_.clear();
    addedLines_ = 0;
    View->setPlainText(QString());
}

void TCons::ScrollToEnd() {
    View->verticalScrollBar()->setValue(View->verticalScrollBar()->maximum());
}

}  // namespace melvort
