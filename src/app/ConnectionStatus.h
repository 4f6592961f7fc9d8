#pragma once

#include <QWidget>

class QLabel;

namespace melvort {

// The connection status in the title strip: a 100 x 22 rectangle with the centred status text
// and, at its right end, the small activity mark that blinks while connected.
class TConnectionStatus : public QWidget {
    Q_OBJECT
  public:
    enum class State { Disconnected, Connecting, Connected };

    explicit TConnectionStatus(QWidget* parent);

    void Show(State state);
    State Current() const { return state_; }
    // Colours the activity mark white (on) or black (off).
    void Blink(bool on);

    QLabel* StatusLabel = nullptr;
    QWidget* Alive = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    State state_ = State::Disconnected;
    QColor color_;
};

}  // namespace melvort
