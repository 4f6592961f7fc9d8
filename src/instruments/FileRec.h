#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/RecordBuffer.h"
#include "elements/Element.h"

class QLabel;

namespace melvort {

class TElementClasses;
class TPropertyList;

// The file recorder ("Dateirekorder"): writes every numeric result of its input to a text
// file, one line per value, optionally numbered and time-stamped, plain or for spreadsheets.
// The file opens at connect and closes at disconnect. After a project is opened or "Werte
// löschen" the next connect creates it anew, otherwise values are appended and numbering
// and time continue. Values are handed from the decoding thread to the refresh tick's 400 ms
// steps (whatever the tick interval) through a growing double buffer. A file that cannot be created
// or written turns the frame red, shows the reason in the file label and writes one console line;
// the connection stays.
class TKXFileRec : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXFILEREC";
    static constexpr const char* DefaultFileName = "record.dat";
    static constexpr TColor ErrorColor = 0x0000FF;  // red

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // The clocks: a millisecond tick count and the wall clock of the date lines. Tests
    // replace them; ResetClocks puts the system's back.
    static std::function<int64_t()> TickNow;
    static std::function<QDateTime()> WallNow;
    static void ResetClocks();

    // A shared project must not write over the user's files. A recorder file outside the
    // project's folder (an absolute name, or one whose path leaves the folder) is written
    // only when this says yes, with the recorder and the file's full path; `picked` tells
    // that the user chose that file in the property panel's file dialog, which counts as
    // agreed. The main window sets it (remembered answers, the question). Without it only
    // picked files outside the folder are written.
    static std::function<bool(const TKXFileRec& recorder, const QString& path, bool picked)>
        MayWriteOutside;
    // The project file, which no recorder writes into; the main window sets it.
    static std::function<QString()> ProjectFile;

    // A new recorder on the current sheet at 0, 0, 120 x 40, named "Rekorder".
    TKXFileRec();
    ~TKXFileRec() override;

    void SetValue(double value) override;
    // Writes the values that arrived since the last step (user-interface thread).
    void UpdateDisplay() override;
    void StreamStart() override;
    void StreamStop() override;
    // A lost device and its return are written as lines of their own, so the file shows
    // the time in which no values could come.
    void DeviceLost() override;
    void DeviceBack() override;
    // A port lost `lost` datagrams before they were decoded: writes the values so far and
    // "--- N Datagramme verloren ---" after them. Nothing while the file is closed.
    void NoteLostDatagrams(uint64_t lost);
    void ResetValue() override;
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    void ShowCompileState() override;
    TKXElement* Clone() override;

    const std::string& GetFileName() const { return FFileName; }
    void SetFileName(const std::string& name);
    bool GetOrdinal() const { return FFormat.Ordinal; }
    void SetOrdinal(bool on) { FFormat.Ordinal = on; }
    bool GetTimestamp() const { return FFormat.Timestamp; }
    void SetTimestamp(bool on) { FFormat.Timestamp = on; }
    bool GetCsvFile() const { return FFormat.Csv; }
    void SetCsvFile(bool on) { FFormat.Csv = on; }
    bool GetShowDenom() const { return FShowDenom; }
    void SetShowDenom(bool show);
    bool GetShowSource() const { return FShowSource; }
    void SetShowSource(bool show);

    // The file written to: the name as entered, a bare name in the project directory, and
    // "record.dat" there when the name is empty.
    QString FilePath() const;
    // The user chose `path` in the file dialog.
    void PickedInDialog(const QString& path) { picked_ = path; }
    bool IsOpen() const { return file_.isOpen(); }
    bool HasFileError() const { return fileError_; }
    QLabel* NameLabel() const { return nameLabel_; }
    QLabel* FileLabel() const { return fileLabel_; }
    TRecordBuffer& Buffer() { return buffer_; }

  private:
    static void DeclareProperties(TPropertyList& list);

    bool OpenFile();
    // Whether the file at `full` may be written; says why not when it may not.
    bool MayWriteTo(const QString& full);
    void Flush();
    void WriteOrFail(const std::string& text);
    void CloseFile();
    void ShowFileName();
    void ReportFileError(const QString& reason);
    void ClearFileError();

    std::string FFileName;
    TRecordFormat FFormat;
    bool FShowDenom = true;
    bool FShowSource = true;
    QFile file_;
    bool started_ = false;
    int64_t counter_ = 0;
    int64_t accumulated_ = 0;
    std::atomic<int64_t> startTick_{0};  // read by the receive thread during a replay
    TRecordBuffer buffer_;
    std::vector<TRecEntry> taken_;  // the buffer being written
    bool fileError_ = false;
    QString picked_;  // the file last chosen in the file dialog
    QLabel* nameLabel_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* picture_ = nullptr;
};

}  // namespace melvort
