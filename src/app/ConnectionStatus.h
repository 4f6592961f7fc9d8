#pragma once

#include <QWidget>
#include <functional>

#include "properties/Retranslating.h"

class QLabel;

namespace melvort {

// The small activity mark that blinks while connected: a square painted white (on) or black.
// A blink repaints its few pixels and nothing else; a change of palette, as a plain widget
// would need, is handed to the widget and its children and cost most of a refresh tick at
// rest.
class TActivityMark : public QWidget {
  public:
    explicit TActivityMark(QWidget* parent);
    void SetOn(bool on);
    bool On() const { return on_; }
    QColor Color() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool on_ = false;
};

// The connection status in the title strip: a 100 x 22 rectangle with the centred status text
// and, at its right end, the small activity mark that blinks while connected. A longer status
// text widens the rectangle to the left. When a port failed, its name and reason stand in
// words to the left of the rectangle.
class TConnectionStatus : public TRetranslating<QWidget> {
    Q_OBJECT
  public:
    // Waiting: connected, but a device has gone and the panel waits for it to come back.
    enum class State { Disconnected, Connecting, Connected, Waiting };
    static constexpr int kBoxWidth = 100;  // the least width of the rectangle
    static constexpr int kBoxHeight = 22;

    explicit TConnectionStatus(QWidget* parent);

    void Show(State state);
    State Current() const { return state_; }
    // Colours the activity mark white (on) or black (off).
    void Blink(bool on);

    // "/dev/ttyUSB0: Zugriff verweigert"; empty clears it. What does not fit into the room
    // given by PlaceAt (less what a wide status text takes of it) is cut out of the port's
    // name in its middle, keeping the reason, or else cut at the front; the whole text is
    // the tooltip.
    void ShowFailure(const QString& text);
    // The same for words made from what failed, made again in the new language when it
    // changes.
    void ShowFailureWords(std::function<QString()> words);
    const QString& FailureText() const { return failure_; }
    // Puts the rectangle's right edge at `right`; the failure text may use `reasonRoom`
    // pixels to its left.
    void PlaceAt(int right, int top, int reasonRoom);

    QLabel* StatusLabel = nullptr;
    TActivityMark* Alive = nullptr;
    QLabel* Reason = nullptr;

  protected:
    void RetranslateUi() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Arrange();

    State state_ = State::Disconnected;
    QColor color_;
    QString failure_;
    std::function<QString()> failureWords_;
    int right_ = kBoxWidth;
    int boxWidth_ = kBoxWidth;
    int reasonRoom_ = 300;
};

}  // namespace melvort
