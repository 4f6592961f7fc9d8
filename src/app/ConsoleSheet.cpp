#include "ConsoleSheet.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>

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
    lines_ << QStringLiteral("Konsole");
    View->setPlainText(lines_.join(u'\n'));
}

void TCons::resizeEvent(QResizeEvent*) {
    View->setGeometry(rect());
}

void TCons::AddText(std::string_view text) {
    std::lock_guard lock(lock_);
    pending_.emplace_back(text);
    if (!flushQueued_) {
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, &TCons::Flush, Qt::QueuedConnection);
    }
}

void TCons::Flush() {
    std::vector<std::string> texts;
    {
        std::lock_guard lock(lock_);
        texts.swap(pending_);
        flushQueued_ = false;
    }
    if (texts.empty()) {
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
    View->setPlainText(lines_.join(u'\n'));
    ScrollToEnd();
}

void TCons::Append(const QString& part) {
    if (lines_.isEmpty()) {
        lines_ << QString();
    }
    lines_.last() += part;
}

void TCons::NewLine() {
    if (lines_.size() >= kMaxLines) {
        lines_.removeFirst();
    }
    lines_ << QString();
}

void TCons::Clear() {
    lines_ = QStringList{QString()};
    View->setPlainText(QString());
}

void TCons::ScrollToEnd() {
    View->verticalScrollBar()->setValue(View->verticalScrollBar()->maximum());
}

}  // namespace melvort
