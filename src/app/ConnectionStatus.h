#pragma once

#include <QWidget>

class QLabel;

namespace melvort {

// The connection status in the title strip: a 100 x 22 rectangle with the centred status text
// and, at its right end, the small activity mark that blinks while connected. A longer text
// widens the rectangle to the left; its right edge stays where it is.
class TConnectionStatus : public QWidget {
    Q_OBJECT
  public:
    // Waiting: connected, but a device has gone and the panel waits for it to come back.
    enum class State { Disconnected, Connecting, Connected, Waiting };
    static constexpr int kMinWidth = 100;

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
    void FitText();

    State state_ = State::Disconnected;
    QColor color_;
};

}  // namespace melvort
