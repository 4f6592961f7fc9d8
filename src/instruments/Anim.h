#pragma once

// The send indicator: a small coloured bar that slides along the top edge of a control
// and disappears. It frees itself; callers keep no reference.

#include <QColor>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace melvort {

class TAnim : public QObject {
    Q_OBJECT
  public:
    static constexpr int BarWidth = 40;
    static constexpr int BarHeight = 6;
    static constexpr int Interval = 25;  // ms
    static constexpr int StepCount = 6;

    // State 1 green (sent, forwarded), 2 yellow (not sent), 3 red (no valid channel; also
    // used for any other value). The bar starts 80 px left of the target's right end.
    TAnim(QWidget* target, int targetWidth, int state);
    ~TAnim() override;

    // Starts an indicator on the target with its current width.
    static TAnim* Start(QWidget* target, int state);
    static QColor StateColor(int state);

    // Null once the bar is gone.
    QWidget* Bar() const { return bar_; }
    int Steps() const { return step_; }

    // One timer tick: moves the bar; the last one frees the indicator.
    void Step();

  private:
    QPointer<QWidget> bar_;
    QTimer* timer_ = nullptr;
    int step_ = 0;
    int stepWidth_ = BarWidth / 3;
};

}  // namespace melvort
