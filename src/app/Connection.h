#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

namespace melvort {

class TCompilePass;
class TConnectionStatus;
class TPortList;
struct TPortFailure;
class TTerminal;
class Workspace;

// Connecting and disconnecting the panel: all ports connect or none stays connected; while
// connected the refresh tick repaints changed elements every 400 ms, and while the terminal
// view is on a 10 ms watch refreshes it. Qt's event loop keeps running throughout, so
// everything the user does while connected is handled as usual, and a panel at rest wakes for
// nothing else.
// At a shorter interval chosen under "Aktualisierung" the tick runs on demand: at most once
// per interval, and only after something it shows may have changed (the terminal's tick
// demand, marked by the receive threads and the chart samplers), besides the ticks of the
// 400 ms steps, which run whatever comes. So a stream slower than the interval costs a
// tick per batch, not one per interval, and a panel at rest no tick beyond the steps.
// A port's receive thread tells of a vanished device at once, by a call queued to the event
// loop (TDevicePort::OnDeviceChange); the refresh tick asks every port as well, on its 400 ms
// steps whatever the interval, for ports that only answer when asked and for counts that grow
// (commands a device did not take).
// A vanished device disconnects the panel, unless reconnecting is on: then the panel stays
// connected and says that it waits, while the port looks for its device in its own thread
// and receives again when it is back.
class TConnection : public QObject {
    Q_OBJECT
  public:
    static constexpr int kRefreshInterval = 400;  // ms, the default
    // The intervals offered, longest first.
    static constexpr std::array<int, 6> kRefreshChoices{400, 200, 100, 50, 33, 16};
    // The offered interval nearest to `ms` (a file may hold any number).
    static int NearestRefreshChoice(int ms);
    static constexpr int kWatchInterval = 10;  // ms

    TConnection(TTerminal& terminal, TPortList& ports, TCompilePass& compilePass,
                Workspace& workspace, TConnectionStatus& status);
    // The terminal outlives the connection; no port runs by then (Disconnect).
    ~TConnection() override;

    // "Verbinden": true when every port connected.
    bool Connect();
    // "Trennen"; also on the edit page, a new project, a lost device and closing the window.
    void Disconnect();
    bool Connected() const;

    // "Automatisch wieder verbinden"; on at start. Takes effect at once, also while waiting.
    void SetAutoReconnect(bool on);
    bool AutoReconnect() const { return autoReconnect_; }
    // Connected, and waiting for a lost device to come back.
    bool WaitingForDevice() const { return waiting_; }

    // The terminal view wants OnWatch every watch interval while connected.
    void SetTerminalWatch(bool on);

    // Ticks at every interval at 400 ms; its interval is the chosen one at every choice.
    QTimer& RefreshTimer() { return refreshTimer_; }
    // Takes effect at once, also while connected.
    void SetRefreshInterval(int ms);
    int RefreshInterval() const { return refreshTimer_.interval(); }

  signals:
    // After connect and disconnect (terminal and console status frames), when the
    // connection failed (the main window shows the interface page), and every watch tick
    // while connected and the terminal watch is on (the terminal view refreshes itself).
    void OnStateChanged();
    void OnConnectFailed();
    void OnWatch();
    // A port lost data while connected ("UDP 127.0.0.1:15005: 1200 Datagramme verloren"): the
    // main window writes it into the console. At most once a second per port.
    void OnPortNote(const QString& text);

  private:
    // Whether the tick runs on demand (an interval shorter than 400 ms).
    bool OnDemand() const { return refreshTimer_.interval() < kRefreshInterval; }
    // Starts the timers of the chosen interval (connect, a change while connected).
    void StartTicking();
    void StopTicking();
    // A tick; on demand `watching` looks again an interval later, for a stream that brings
    // something at every interval, and the step timer is set for the next step.
    void Tick(bool watching);
    // The first mark after an idle tick (queued from the marking thread).
    void TickDemanded();
    int64_t NowMs() const;
    // What the ports say now: a lost device, one that is back, dropped commands.
    void CheckPorts();
    // A device went away (lost) or came back while the panel stays connected: the status
    // and the streaming elements learn of it once per change.
    void ShowWaiting(bool lost);
    // Lets every port tell of data it lost, from its receive thread.
    void ListenForLosses();
    // User-interface thread: the status, the console and each running recorder say it.
    void ShowLoss(const TPortFailure& loss, uint64_t newly);
    // DeviceLost or DeviceBack of every streaming element.
    void TellStreaming(bool lost);
    void ListenToPorts();
    void UpdateWatch();
    void ShowPortFailures(std::function<QString()> words);
    void StreamAll(bool start);

    TTerminal& terminal_;
    TPortList& ports_;
    TCompilePass& compilePass_;
    Workspace& workspace_;
    TConnectionStatus& status_;
    QTimer refreshTimer_;
    QTimer frameTimer_;  // on demand: single shot, the rest of an interval
    QTimer stepTimer_;   // on demand: single shot, the next 400 ms step
    int64_t lastTickMs_ = 0;
    QTimer watchTimer_;
    bool autoReconnect_ = true;
    bool waiting_ = false;
    bool terminalWatch_ = false;
    QString shownFailures_;  // what the status says of the ports while connected
};

}  // namespace melvort
