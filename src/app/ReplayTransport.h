#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

namespace melvort {

class TPageBand;
class TPortList;
class TReplayPort;

// "01:23.4 / 05:00": where a replay stands, of the recording's length.
QString ReplayTimeText(int64_t positionMicros, int64_t durationMicros);

// The run page's "Wiedergabe" group: shown while a replay port is connected, it plays and
// pauses, sets the speed and the loop, jumps with its slider and shows the time, ten times a
// second.
class TReplayTransport : public QObject {
    Q_OBJECT
  public:
    TReplayTransport(TPageBand& band, TPortList& ports);

    // After "Verbinden" and "Trennen": shows or hides the group for the first connected
    // replay port, and hands it the transport's settings.
    void Update();
    // The connected replay port the transport steers; null when none.
    TReplayPort* Port() const;
    // Shows the replay's time and moves the slider (unless the user holds it).
    void ShowTime();

  private:
    TPageBand& band_;
    TPortList& ports_;
    QTimer tick_;
};

}  // namespace melvort
