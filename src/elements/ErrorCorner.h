#pragma once

#include <QWidget>

namespace melvort {

// A small red triangle in the top-left corner of an element whose input does not compile.
// It stays in every mode, also while connected, when the compile state frames are hidden;
// the element's tooltip says why. The mouse passes through it to the element.
class TErrorCorner : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSide = 10;
    static constexpr QRgb kColor = 0xFFD00000;

    explicit TErrorCorner(QWidget* element);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace melvort
