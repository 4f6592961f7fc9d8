#include "EntryControls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <cstdio>
#include <limits>

#include "PropertyEditor.h"
#include "QtConvert.h"
#include "core/NumberText.h"

namespace melvort {
namespace {

// The controls sit on a row of the panel; the row's panel says that the user changed a value.
void TellValueApplied(QWidget* control) {
    for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* row = dynamic_cast<TEEEintrag*>(w)) {
            row->Panel().NotifyValueApplied();
            return;
        }
    }
}

}  // namespace

TEEEdit::TEEEdit(QWidget* parent) : QLineEdit(parent) {}

void TEEEdit::FinishEditing() {
    if (OnEditingDone) {
        OnEditingDone();
        TellValueApplied(this);
    }
}

void TEEEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QLineEdit leaves Enter unaccepted, so it would travel on to the parent, where a dialog
        // could press its default button.
        event->accept();
        FinishEditing();
    }
}

void TEEEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        // Leaving the field after Enter reports a second time, so callbacks must cope with the
        // same text twice.
        FinishEditing();
    }
}

TEEShape::TEEShape(QWidget* parent, QColor border, QColor fill)
    : QWidget(parent), border_(border), fill_(fill) {}

void TEEShape::SetFill(QColor fill) {
    if (fill != fill_) {
        fill_ = fill;
        update();
    }
}

void TEEShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), border_);
    QRect inner = rect().adjusted(1, 1, -1, -1);
    if (inner.isValid()) {
        p.fillRect(inner, fill_);
    }
}

void TEEShape::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void TEEShape::mouseReleaseEvent(QMouseEvent* event) {
    bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    if (click && OnClick) {
        OnClick();
        TellValueApplied(this);
    }
}

QPixmap ArrowPixmap() {
    // A dark triangle pointing down, the usual mark of "choose from elsewhere".
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(11, 3), QPoint(6, 9)}));
    return pixmap;
}

QString IntToText(int32_t value) {
    return QString::number(value);
}

bool TextToInt(const QString& text, int32_t& out) {
    if (text.isEmpty()) {
        return false;
    }
    int64_t value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
        value = value * 10 + (c.unicode() - '0');
        // Checked after each digit, so a long text cannot overflow the 64-bit value: 2147483647
        // passes, 2147483648 is refused. The output is written only on success.
        if (value > std::numeric_limits<int32_t>::max()) {
            return false;
        }
    }
    out = static_cast<int32_t>(value);
    return true;
}

QString RealToText(double value) {
    return Q(FormatNumber(value));
}

bool TextToReal(const QString& text, double& out) {
    return ParseNumber(U8(text), out);
}

QString ColorToText(TColor color) {
    char buf[16];
    // Always nine characters, for example "$00FEEDDC" for 0xFEEDDC.
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
    return QString::fromLatin1(buf);
}

bool TextToColor(const QString& text, TColor& out) {
    const std::string s = U8(text);
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses a text without digits, such as an empty one, "-" or "$".
    if (i == s.size()) {
        return false;
    }
    // Hexadecimal covers the whole 32 bits; decimal stays within the signed range.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t value = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > limit) {
            return false;
        }
    }
    uint32_t bits = static_cast<uint32_t>(value);
    // Negated as unsigned, where wrapping is well defined: "-1" gives the bits FFFFFFFF.
    out = negative ? static_cast<TColor>(0u - bits) : static_cast<TColor>(bits);
    return true;
}

}  // namespace melvort
