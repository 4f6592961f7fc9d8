#pragma once

// A flat button without bevel that shows a picture: the project buttons and the about
// button of the title strip. Its background follows the mouse.

#include <QAbstractButton>
#include <QImage>
#include <QString>

#include "core/FontSpec.h"
#include "properties/QtConvert.h"

namespace melvort {

class TIconButton : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr TColor HoverColor = Rgb(210, 237, 251);
    static constexpr TColor PressedColor = Rgb(194, 231, 250);
    static constexpr TColor Silver = Rgb(192, 192, 192);

    explicit TIconButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // Pixels of this colour in the picture are not drawn.
    TColor Alpha() const { return FAlpha; }
    void SetAlpha(TColor alpha);
    // The background while the mouse is elsewhere.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    void SetPicture(const QImage& picture);
    // The picture as drawn at (1, 1), with the transparent colour cut out.
    const QImage& ShownPicture() const { return shown_; }
    // The background drawn now.
    TColor Background() const;

    QSize sizeHint() const override { return QSize(29, 29); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void MakeShown();

    TColor FAlpha = Silver;
    TColor color_ = Silver;
    QImage picture_;
    QImage shown_;
    bool hover_ = false;
    bool held_ = false;
};

}  // namespace melvort
