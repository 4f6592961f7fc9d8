#include "Connection.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <cstdlib>

#include "app/ConnectionStatus.h"
#include "core/CompilePass.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "elements/Element.h"
#include "elements/UiPost.h"
#include "elements/Workspace.h"
#include "instruments/FileRec.h"
#include "ports/DevicePort.h"
#include "wording/PortFailureText.h"

namespace melvort {
namespace {

// What the ports have to say about their last connect or loss, in list order: the failures
// as they are now, worded in the language of the moment they are shown.
std::function<QString()> PortFailureWords(const TPortList& ports) {
    std::vector<TPortFailure> failures;
    for (int i = 0; i < ports.Count(); ++i) {
        const auto* port = dynamic_cast<const TDevicePort*>(ports.At(i));
        if (port != nullptr && port->Failure().Failed()) {
            failures.push_back(port->Failure());
        }
    }
    return [failures] {
        QStringList texts;
        for (const TPortFailure& failure : failures) {
            texts << PortFailureText(failure);
        }
        return texts.join(QStringLiteral("; "));
    };
}

}  // namespace

TConnection::TConnection(TTerminal& terminal, TPortList& ports, TCompilePass& compilePass,
                         Workspace& workspace, TConnectionStatus& status)
    : terminal_(terminal),
      ports_(ports),
      compilePass_(compilePass),
      workspace_(workspace),
      status_(status) {
    refreshTimer_.setInterval(kRefreshInterval);
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { Tick(false); });
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] {
        // Marked meanwhile, or the rest of an interval after a mark ran out.
        if (terminal_.TickDemand().LookAgain()) {
            Tick(true);
        }
    });
    stepTimer_.setSingleShot(true);
    stepTimer_.setTimerType(Qt::PreciseTimer);
    connect(&stepTimer_, &QTimer::timeout, this, [this] { Tick(frameTimer_.isActive()); });
    // Set once, before any port or sampler runs. Posted to this object: dropped should the
    // connection be gone by then.
    terminal_.TickDemand().OnWake = [this] {
        PostToUserInterface(this, [this] { TickDemanded(); });
    };
    watchTimer_.setInterval(kWatchInterval);
    connect(&watchTimer_, &QTimer::timeout, this, [this] { emit OnWatch(); });
}

TConnection::~TConnection() {
    terminal_.TickDemand().OnWake = nullptr;
}

int64_t TConnection::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TConnection::Tick(bool watching) {
    const bool onDemand = OnDemand();
    if (onDemand) {
        terminal_.TickDemand().TakeForTick(watching);
    }
    compilePass_.RefreshTick();
    // The ports are asked on the 400 ms steps whatever the tick: a lost device tells of
    // itself at once (OnDeviceChange), and counts need no frame rate.
    if (compilePass_.OnStep()) {
        CheckPorts();  // may disconnect
    }
    if (!onDemand || !Connected()) {
        return;
    }
    lastTickMs_ = NowMs();
    if (watching) {
        frameTimer_.start(refreshTimer_.interval());
    }
    stepTimer_.start(static_cast<int>(compilePass_.MsToNextStep()));
}

void TConnection::TickDemanded() {
    if (!Connected() || !OnDemand() || frameTimer_.isActive()) {
        return;  // the tick looks by itself
    }
    const int64_t since = NowMs() - lastTickMs_;
    const int interval = refreshTimer_.interval();
    if (since >= interval) {
        Tick(false);
    } else {
        // A frame timer that runs out finds the mark (LookAgain) and ticks.
        frameTimer_.start(static_cast<int>(interval - since));
    }
}

void TConnection::StartTicking() {
    StopTicking();
    if (!OnDemand()) {
        refreshTimer_.start();
        return;
    }
    // The first tick comes an interval after the start, as the repeating tick's would: the
    // mark (from this thread it may post a wake that finds the frame timer running) makes
    // that look tick.
    terminal_.TickDemand().Mark();
    lastTickMs_ = NowMs();
    frameTimer_.start(refreshTimer_.interval());
    stepTimer_.start(static_cast<int>(compilePass_.MsToNextStep()));
}

void TConnection::StopTicking() {
    refreshTimer_.stop();
    frameTimer_.stop();
    stepTimer_.stop();
}

int TConnection::NearestRefreshChoice(int ms) {
    int best = kRefreshChoices.front();
    for (int choice : kRefreshChoices) {
        if (std::abs(static_cast<long>(choice) - ms) < std::abs(static_cast<long>(best) - ms)) {
            best = choice;
        }
    }
    return best;
}

void TConnection::SetRefreshInterval(int ms) {
    ms = NearestRefreshChoice(ms);
    // A coarse timer may be 5 % late or early; at a frame's pace that is visible, so the
    // short intervals keep to the millisecond.
    refreshTimer_.setTimerType(ms < kRefreshInterval ? Qt::PreciseTimer : Qt::CoarseTimer);
    refreshTimer_.setInterval(ms);
    compilePass_.SetTickInterval(ms);
    if (Connected()) {
        StartTicking();
    }
}

bool TConnection::Connected() const {
    return terminal_.Connected.load();
}

bool TConnection::Connect() {
    if (Connected()) {
        return true;
    }
    HideCompileStateAll();
    status_.ShowFailure({});
    status_.Show(TConnectionStatus::State::Connecting);
    status_.repaint();
    waiting_ = false;
    shownFailures_.clear();
    ports_.SetRetryWhenLost(autoReconnect_);
    ListenForLosses();
    ListenToPorts();
    const bool ok = ports_.ConnectAll();
    terminal_.Connected = ok;
    if (ok) {
        emit OnStateChanged();
        ports_.StartAll();
        StartTicking();
        StreamAll(true);
        status_.Show(TConnectionStatus::State::Connected);
        UpdateWatch();
        CheckPorts();  // a device that went while the panel connected
        return true;
    }
    emit OnStateChanged();
    StopTicking();
    StreamAll(false);
    status_.Show(TConnectionStatus::State::Disconnected);
    status_.ShowFailureWords(PortFailureWords(ports_));
    emit OnConnectFailed();
    return false;
}

void TConnection::Disconnect() {
    if (!Connected()) {
        return;
    }
    waiting_ = false;
    ports_.DisconnectAll();  // also ends the search for a lost device
    terminal_.Connected = false;
    UpdateWatch();
    StopTicking();
    StreamAll(false);
    compilePass_.RefreshEverything();  // show the values that arrived last
    status_.Show(TConnectionStatus::State::Disconnected);
    emit OnStateChanged();
}

void TConnection::CheckPorts() {
    if (!Connected()) {
        return;
    }
    const bool lost = ports_.AnyLost();
    if (lost && !autoReconnect_) {
        auto failures = PortFailureWords(ports_);
        // The recorder's file says why it ends here.
        TellStreaming(true);
        Disconnect();
        status_.ShowFailureWords(std::move(failures));
        return;
    }
    if (lost != waiting_) {
        ShowWaiting(lost);
    }
    ShowPortFailures(PortFailureWords(ports_));
}

// Only a change of what the ports say is shown: a note shown meanwhile (ShowLoss) stays.
void TConnection::ShowPortFailures(std::function<QString()> words) {
    const QString text = words();
    if (text != shownFailures_) {
        shownFailures_ = text;
        status_.ShowFailureWords(std::move(words));
    }
}

void TConnection::ListenToPorts() {
    for (int i = 0; i < ports_.Count(); ++i) {
        if (auto* port = dynamic_cast<TDevicePort*>(ports_.At(i))) {
            // Queued by the port and run by the event loop; a connection that is gone by
            // then is not called.
            port->OnDeviceChange = [self = QPointer<TConnection>(this)] {
                if (self) {
                    self->CheckPorts();
                }
            };
            // Called while this connection asks the port (CheckPorts).
            port->OnNote = [this](const TPortFailure& note) {
                emit OnPortNote(PortFailureText(note));
            };
        }
    }
}

void TConnection::SetTerminalWatch(bool on) {
    terminalWatch_ = on;
    UpdateWatch();
}

void TConnection::UpdateWatch() {
    if (Connected() && terminalWatch_) {
        if (!watchTimer_.isActive()) {
            watchTimer_.start();
        }
    } else {
        watchTimer_.stop();
    }
}

void TConnection::ShowWaiting(bool lost) {
    if (lost == waiting_ || !Connected()) {
        return;
    }
    // No message box: the status says it, and the device may be back in a second.
    waiting_ = lost;
    status_.ShowFailureWords(lost ? PortFailureWords(ports_) : nullptr);
    status_.Show(lost ? TConnectionStatus::State::Waiting : TConnectionStatus::State::Connected);
    TellStreaming(lost);
}

// The charts and the recorder mark the time in which no data could come.
void TConnection::TellStreaming(bool lost) {
    workspace_.ForEachKXElement([lost](TKXElement& element) {
        if (element.Streaming) {
            if (lost) {
                element.DeviceLost();
            } else {
                element.DeviceBack();
            }
        }
    });
}

void TConnection::ListenForLosses() {
    for (int i = 0; i < ports_.Count(); ++i) {
        if (auto* port = dynamic_cast<TDevicePort*>(ports_.At(i))) {
            port->OnDataLost = [this](const TPortFailure& loss, uint64_t newly) {
                // Posted to this object: dropped should the connection be gone by then. Worded
                // there, in the user-interface thread.
                PostToUserInterface(this, [this, loss, newly] { ShowLoss(loss, newly); });
            };
        }
    }
}

void TConnection::ShowLoss(const TPortFailure& loss, uint64_t newly) {
    if (!Connected()) {
        return;
    }
    const QString text = PortFailureText(loss);
    status_.ShowFailureWords([loss] { return PortFailureText(loss); });
    emit OnPortNote(text);
    workspace_.ForEachKXElement([newly](TKXElement& element) {
        if (auto* recorder = dynamic_cast<TKXFileRec*>(&element)) {
            recorder->NoteLostDatagrams(newly);
        }
    });
}

// Switched off while a device is still lost, the next Watch() tick disconnects the panel.
void TConnection::SetAutoReconnect(bool on) {
    autoReconnect_ = on;
    ports_.SetRetryWhenLost(on);
}

// Elements without the Streaming flag are skipped for both start and stop.
void TConnection::StreamAll(bool start) {
    workspace_.ForEachKXElement([start](TKXElement& element) {
        if (element.Streaming) {
            if (start) {
                element.StreamStart();
            } else {
                element.StreamStop();
            }
        }
    });
}

}  // namespace melvort
