#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "core/FontSpec.h"

// Controls and text conversions shared by the property panel rows.

namespace melvort {

// A line edit that reports when its editing is done: Enter pressed, or the keyboard focus moved
// to another control of the same window. Leaving the window or opening a popup does not count,
// the user is still editing then.
class TEEEdit : public QLineEdit {
  public:
    explicit TEEEdit(QWidget* parent);

    std::function<void()> OnEditingDone;

    // Reports the editing as done, as Enter would.
    void FinishEditing();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A filled rectangle with a one-pixel border: colour swatches and separator lines. A swatch
// reports mouse clicks.
class TEEShape : public QWidget {
  public:
    TEEShape(QWidget* parent, QColor border, QColor fill);

    std::function<void()> OnClick;

    void SetFill(QColor fill);
    QColor Fill() const { return fill_; }
    QColor Border() const { return border_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QColor border_;
    QColor fill_;
    bool pressed_ = false;
};

// A title holds at most 32 characters, each caption of a number pair at most 10.
inline constexpr int kMaxTitle = 32;
inline constexpr int kMaxCaption = 10;
inline QString Clipped(const QString& text, int maxLength) {
    return text.left(maxLength);
}

// The small arrow shown on every dialog button of the panel.
QPixmap ArrowPixmap();

// Integers: digits 0 to 9 only, no sign, no blanks, at most the 32-bit maximum.
QString IntToText(int32_t value);
bool TextToInt(const QString& text, int32_t& out);

// Doubles: the general number format with the locale separator; both "." and "," are read.
QString RealToText(double value);
bool TextToReal(const QString& text, double& out);

// Colours: shown as "$" and 8 upper-case hexadecimal digits; read as a 32-bit integer in
// decimal or hexadecimal ("$1F", "0x1F"), with optional sign and leading blanks.
QString ColorToText(TColor color);
bool TextToColor(const QString& text, TColor& out);

}  // namespace melvort
