/*
 * Plays a recorded file into the terminal by feeding its blocks to the same kind of framer that
 * handles serial bytes. Connect builds a thread object from the current file and clock, opens the
 * recording and installs the thread whether or not that worked; a later Connect or Disconnect
 * drops it. The Connected flag therefore decides whether the player and the duration may be
 * reached from outside.
 */
#include "ReplayPort.h"

#include <utility>

#include "PortClass.h"
#include "core/FileLoad.h"
#include "core/Framing.h"
#include "core/Trace.h"

namespace melvort {
namespace {

void DrawReplayIcon(TIconCanvas& c) {
    constexpr uint32_t kFrame = 0x303030;
    c.Pen(kFrame, 1);
    c.Brush(0xE8E8E0);
    c.Rect(0.5, 0.5, 26, 11);  // the tape
    c.Brush(0xB8B8C8);
    c.Ellipse(7, 6, 3.5, 3.5);  // its reels
    c.Ellipse(20, 6, 3.5, 3.5);
    c.NoPen();
    c.Brush(0x30A030);
    c.Polygon({{31, 1}, {31, 11}, {40, 6}});  // play
}

void AddReplayKeys(TFLSet& set) {
    // The edit row in Register binds the same accessors, so project file and panel change one
    // value.
    set.AddString("file", Bind<TReplayPort>(&TReplayPort::GetFile, &TReplayPort::SetFile));
}

}  // namespace

TPortFailure ReplayFailure(const std::string& file, TFailureReason reason) {
    return FailureAt(TPortPlace::Replay, file, {}, std::move(reason));
}

// --- TReplayThread

TReplayThread::TReplayThread(TTerminal& terminal, const TKXPort& port, TTerminalEcho* echo,
                             std::string file, TReplayClock& clock)
    : TReceiveThread("Replay"),
      terminal_(terminal),
      port_(port),
      echo_(echo),
      file_(std::move(file)),
      player_(reader_, clock) {
    // player_ is built from reader_, so reader_ must stay declared before it.
    player_.SetTimeline(&TReplayTimeline::Instance());
}

// Stopping belongs in this destructor: later, reader_ and player_ would be gone and virtual calls
// would no longer reach this class's overrides.
TReplayThread::~TReplayThread() {
    RequestStop();
    Finish();
}

bool TReplayThread::Open() {
    if (file_.empty()) {
        SetOpenFailure(Because(TPortReason::NoFileChosen));
        return false;
    }
    if (!reader_.Open(file_)) {
        TFailureReason reason = Because(TPortReason::FileFailed);
        // The reader's own account of the error travels along in the reason.
        reason.File = reader_.Failure();
        SetOpenFailure(std::move(reason));
        return false;
    }
    return true;
}

void TReplayThread::Receive() {
    TSerialFramer framer(terminal_, &port_, echo_);
    player_.Run([&](std::string_view block) {
        framer.Feed(block.data(), block.size());
        // Copies the reader's count into an atomic after each block, so Damaged() can be called
        // from another thread without touching reader_.
        damaged_.store(reader_.Damaged(), std::memory_order_relaxed);
    });
}

void TReplayThread::Close() {
    reader_.Close();
}

// --- TReplayPort

TReplayPort::TReplayPort(TTerminal& terminal, TTerminalEcho* echo) : TDevicePort(terminal, echo) {}

// The thread was given references to this port and its clock, so it has to go before the members
// do.
TReplayPort::~TReplayPort() {
    DropThread();
}

bool TReplayPort::Connect() {
    // A second call while connected only reports the status; a file name set in the meantime is
    // not picked up.
    if (Connected.load()) {
        ReportStatus();
        return true;
    }
    DropThread();  // left over from a connect that failed
    auto thread = std::make_unique<TReplayThread>(terminal_, *this, echo_, file_, *clock_);
    thread->SetChangeNotice([this] { PostDeviceChange(); });
    const bool ok = thread->OpenDevice();
    // The failure has to be fetched before the move below, which leaves `thread` null.
    SetFailure(ok ? TPortFailure() : ReplayFailure(file_, thread->OpenFailure()));
    InstallThread(std::move(thread));
    // Set after InstallThread, so that Player() and Duration() do not see the flag before the new
    // thread is in place.
    Connected = ok;
    Trace(ok ? "Replay: Mitschnitt geöffnet" : "Replay: Mitschnitt nicht lesbar");
    ReportStatus();
    return ok;
}

void TReplayPort::Disconnect() {
    DropThread();
}

TReplayPlayer* TReplayPort::Player() const {
    TReplayThread* thread = ReplayThread();
    // A thread alone is not enough, because a failed Connect leaves one installed.
    return thread != nullptr && Connected.load() ? &thread->Player() : nullptr;
}

int64_t TReplayPort::Duration() const {
    TReplayThread* thread = ReplayThread();
    return thread != nullptr && Connected.load() ? thread->Duration() : 0;
}

void TReplayPort::Register(TPortClasses& classes) {
    TPortClass& c = classes.Register(TPortKind::Replay, "KXREPLAY");
    c.AddCaption = QT_TRANSLATE_NOOP("PortClass", "Wiedergabe");
    c.Title = QT_TRANSLATE_NOOP("PortClass", "Wiedergabe");
    c.PanelHeading = QT_TRANSLATE_NOOP("PortClass", "Wiedergabe eines Mitschnitts");
    c.DrawIcon = DrawReplayIcon;
    c.Summary = [](const TDevicePort& p, const TPortClass::TWords&) {
        const std::string& file = static_cast<const TReplayPort&>(p).GetFile();
        const size_t slash = file.rfind('/');
        // Shows the name without its directory: "/data/run1.rec" gives "run1.rec |", and an empty
        // file name gives " |".
        return (slash == std::string::npos ? file : file.substr(slash + 1)) + " |";
    };
    c.Rows = {
        {QT_TRANSLATE_NOOP("PortClass", "Datei"),
         Bind<TReplayPort>(&TReplayPort::GetFile, &TReplayPort::SetFile), 320},
    };
    c.Create = [](TTerminal& terminal, TTerminalEcho* echo) -> std::unique_ptr<TDevicePort> {
        return std::make_unique<TReplayPort>(terminal, echo);
    };
    c.AddKeys = AddReplayKeys;
}

}  // namespace melvort
