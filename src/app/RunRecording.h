#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

#include "core/Recording.h"

namespace melvort {

class TConnectionStatus;
class TPortList;
class TTerminal;

// The run page's "Mitschnitt": while it is on, every command the ports receive goes into a
// recording file (core/Recording.h). It asks for the file when it is turned on, watches the
// writer twice a second, and says in words when commands were dropped or the file could not
// be written; a failed recording stops by itself while the panel goes on running.
class TRunRecording : public QObject {
    Q_OBJECT
  public:
    TRunRecording(TTerminal& terminal, TPortList& ports, TConnectionStatus& status);
    ~TRunRecording() override;

    // Turns the recording on (asking for its file) or off. False when it is not on afterwards.
    bool SetOn(bool on);
    bool On() const { return recording_ != nullptr && recording_->Running(); }
    const TRecording* Recording() const { return recording_.get(); }

    // "<Projekt>-<Datum>-<Zeit>.melvrec" in `folder`.
    static QString SuggestedName(const QString& folder, const QString& project);

    // The project's folder (the working folder without a project file) and name.
    std::function<QString()> ProjectFolder;
    std::function<QString()> ProjectName;
    // Asks for the file, offering `suggested`; empty when the user cancels.
    std::function<QString(const QString& suggested)> AskFileName;
    std::function<void(const QString&)> ShowMessage;
    // Tests put a clock of their own in before turning the recording on.
    void SetClock(TRecordClock* clock) { clock_ = clock; }

    // Looks at the writer: drops and failures. Runs twice a second while recording.
    void Check();

  signals:
    // The recording went off by itself (a failure): the toggle is released.
    void OnStopped();

  private:
    void Finish();

    TTerminal& terminal_;
    TPortList& ports_;
    TConnectionStatus& status_;
    TSteadyRecordClock steadyClock_;
    TRecordClock* clock_ = &steadyClock_;
    std::unique_ptr<TRecording> recording_;
    uint64_t toldDropped_ = 0;
    QTimer watch_;
};

}  // namespace melvort
