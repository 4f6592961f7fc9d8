#include "RunRecording.h"

#include <QDateTime>
#include <QDir>

#include "CommandLine.h"
#include "ConnectionStatus.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "ports/PortClass.h"
#include "wording/FileFailureText.h"

namespace melvort {
namespace {

constexpr int kWatchMs = 500;

// "Seriell /dev/ttyUSB0 | 115200 |": the box's title and second line.
std::string DescribePort(const TKXPort* port) {
    const auto* device = dynamic_cast<const TDevicePort*>(port);
    if (device == nullptr) {
        return "?";
    }
    const TPortClass& portClass = PortClassOf(device->Kind());
    return portClass.Title + " " + portClass.SourceSummary(*device);
}

}  // namespace

TRunRecording::TRunRecording(TTerminal& terminal, TPortList& ports, TConnectionStatus& status)
    : terminal_(terminal), ports_(ports), status_(status) {
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, [this] { Check(); });
}

TRunRecording::~TRunRecording() {
    Finish();
}

QString TRunRecording::SuggestedName(const QString& folder, const QString& project) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString name = QStringLiteral("%1-%2-%3.melvrec")
                             .arg(project, now.toString(QStringLiteral("yyyy-MM-dd")),
                                  now.toString(QStringLiteral("HHmmss")));
    return QDir(folder).filePath(name);
}

bool TRunRecording::SetOn(bool on) {
    if (!on) {
        Finish();
        return false;
    }
    if (On()) {
        return true;
    }
    const QString project = ProjectName ? ProjectName() : QStringLiteral("Unbenannt");
    const QString folder = ProjectFolder ? ProjectFolder() : QDir::currentPath();
    const QString file = AskFileName ? AskFileName(SuggestedName(folder, project)) : QString();
    if (file.isEmpty()) {
        return false;
    }
    TRecordingHeader header;
    header.Version = VersionNumber().toStdString();
    header.Started =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    header.Project = project.toStdString();
    std::vector<const TKXPort*> ports;
    for (int i = 0; i < ports_.Count(); ++i) {
        ports.push_back(ports_.At(i));
        header.Ports.push_back(DescribePort(ports_.At(i)));
    }
    auto recording = std::make_unique<TRecording>(*clock_);
    if (!recording->Start(file.toStdString(), header, std::move(ports))) {
        if (ShowMessage) {
            ShowMessage(tr("Der Mitschnitt „%1“ kann nicht geschrieben werden: %2.")
                            .arg(file, FileReasonText(recording->Failure())));
        }
        return false;
    }
    recording_ = std::move(recording);
    toldDropped_ = 0;
    {
        TDecodeLockGuard lock(terminal_.DecodeLock());
        terminal_.SetCommandTap(recording_.get());
    }
    watch_.start();
    return true;
}

void TRunRecording::Check() {
    if (recording_ == nullptr) {
        return;
    }
    const QString file = QString::fromStdString(recording_->Path());
    const uint64_t dropped = recording_->Dropped();
    if (dropped > toldDropped_) {
        toldDropped_ = dropped;
        status_.ShowFailure(tr("Mitschnitt: %1 Befehle verworfen").arg(dropped));
    }
    if (recording_->Failed()) {
        const QString reason = FileReasonText(recording_->Failure());
        Finish();
        emit OnStopped();
        if (ShowMessage) {
            ShowMessage(
                tr("Der Mitschnitt „%1“ wurde angehalten: %2. Die Datei endet mit der letzten "
                   "ganzen Zeile.")
                    .arg(file, reason));
        }
    }
}

void TRunRecording::Finish() {
    watch_.stop();
    if (recording_ == nullptr) {
        return;
    }
    {
        TDecodeLockGuard lock(terminal_.DecodeLock());
        terminal_.SetCommandTap(nullptr);
    }
    recording_->Stop();
    recording_.reset();
}

}  // namespace melvort
