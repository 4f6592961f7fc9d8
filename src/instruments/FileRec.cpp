/*
 * Buffers incoming numbers with a time stamp and writes them as text lines to a file while
 * streaming. SetValue only appends to buffer_; Flush, called at every display step, on stopping
 * and on a device loss, turns the waiting entries into lines and passes them to WriteOrFail.
 * StreamStart opens the file through OpenFile, which asks MayWriteTo first; StreamStop flushes,
 * notes the time run so far and closes. started_, counter_ and accumulated_ outlast a stop, so the
 * next start appends, until ResetValue asks for a new file. A failed write closes the file, and
 * nothing more is written until it is opened again.
 */
#include "FileRec.h"

#include <unistd.h>
#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <cerrno>
#include <chrono>

#include "core/Console.h"
#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "core/RecordFile.h"
#include "core/RegularFile.h"
#include "core/ReplayTimeline.h"
#include "core/Terminal.h"
#include "elements/Workspace.h"
#include "instruments/CaptionGroup.h"
#include "instruments/ElementPictures.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"
#include "wording/FileFailureText.h"

namespace melvort {
namespace {

constexpr TColor kGrey = Rgb(192, 192, 192);
constexpr int kLabelHeight = 20;

// Milliseconds of a steady clock. Its zero point means nothing by itself: a row's time is the
// difference to startTick_.
int64_t SystemTick() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The width stays 0 until PanelResize sets it. show() is needed because a child added to a parent
// that is already visible stays hidden otherwise.
QLabel* MakeLabel(QWidget* parent, int left, int top) {
    auto* label = new QLabel(parent);
    label->setGeometry(left, top, 0, kLabelHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->show();
    return label;
}

// The locale's short date with a four-digit year and its long time without the zone.
std::string DateLine(const QDateTime& at) {
    const QLocale locale;
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy". A format that has four digits already must be left out,
    // since each of its two "yy" would be doubled.
    if (!dateFormat.contains(QStringLiteral("yyyy"))) {
        dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // "t" stands for the time zone in Qt's formats; "HH:mm:ss t" leaves "HH:mm:ss " and the blank
    // goes with trimmed().
    timeFormat.remove(u't');
    timeFormat = timeFormat.trimmed();
    const QString line = QStringLiteral("--- ") + locale.toString(at.date(), dateFormat) + u' ' +
                         locale.toString(at.time(), timeFormat) + QStringLiteral(" ---\r\n");
    return line.toStdString();
}

// Why a write failed, in words; a full disk is the common case under a long recording.
QString WriteErrorText(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QCoreApplication::translate("melvort::TKXFileRec", "Datenträger voll");
        case EFBIG:
            return QCoreApplication::translate("melvort::TKXFileRec", "Datei zu groß");
        case EROFS:
            return QCoreApplication::translate("melvort::TKXFileRec",
                                               "Datenträger ist schreibgeschützt");
        case EIO:
            return QCoreApplication::translate("melvort::TKXFileRec", "Ein-/Ausgabefehler");
        default:
            return qt_error_string(error);
    }
}

// The file `path` names, absolute, with links and "." or ".." resolved as far as the file or
// its folder exist, so that a path is judged by where it really leads.
QString FullPath(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) {
        return info.canonicalFilePath();
    }
    // A file still to be created has no canonical path, so its folder is resolved alone: with
    // /p/link leading to /data, "/p/link/new.txt" gives "/data/new.txt". If the folder is missing
    // too, the absolute path is only tidied.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' +
                           info.fileName());
}

// Whether `full` lies in the project's folder or below; without a project file the working
// folder, where bare names are written then.
bool InProjectFolder(const QString& full) {
    const QString dir = WS().Panel.ProjectDir();
    const QString folder = FullPath(dir.isEmpty() ? QDir::currentPath() : dir);
    // The slash at the end keeps a neighbour with the same beginning out: "/p/rec2/a.txt" starts
    // with "/p/rec" but not with "/p/rec/". The root folder ends in a slash already and gets no
    // second one.
    return full.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

bool HasDirectory(const QString& name) {
    return name.contains(u'/') || name.contains(u'\\') || QDir::isAbsolutePath(name);
}

}  // namespace

// Row times come from TickNow and the date line from WallNow, so setting the system's clock during
// a recording shifts no row. Both can be replaced; ResetClocks puts these defaults back.
std::function<int64_t()> TKXFileRec::TickNow = SystemTick;
std::function<QDateTime()> TKXFileRec::WallNow = [] { return QDateTime::currentDateTime(); };

// Both hooks may stay empty. MayWriteTo then knows no project file to spare, and outside the
// project's folder it accepts just the path picked in the dialog.
std::function<bool(const TKXFileRec&, const QString&, bool)> TKXFileRec::MayWriteOutside;
std::function<QString()> TKXFileRec::ProjectFile;

void TKXFileRec::ResetClocks() {
    TickNow = SystemTick;
    WallNow = [] { return QDateTime::currentDateTime(); };
}

TKXFileRec::TKXFileRec() : TKXElement(kNumericInput, QSize(120, 40)) {
    // The labels first: the frame width setter lays them out.
    nameLabel_ = MakeLabel(this, 28, 0);
    fileLabel_ = MakeLabel(this, 3, 20);
    picture_ = new QLabel(this);
    picture_->setPixmap(QPixmap::fromImage(FileRecPicture()));
    picture_->setGeometry(0, 0, 24, 20);
    picture_->show();
    SetFrameWidth(4);
    SetFrameColor(kGrey);
    SetBckGndColor(kGrey);
    InstallResizeHandler();
    PanelResize();
    CreateEditComp();
    // Needs fileLabel_ and the final size, because ShowFileName measures the name against width().
    SetFileName(DefaultFileName);
    SetDenom("Rekorder");
    UpdateCaption();
    RefreshEditComp();
    Streaming = true;
    InDisplayList = true;
    // The file is written every 400 ms whatever the tick: a write a frame costs a system call
    // each, and the values at risk stay those of one step.
    StepTicksOnly = true;
    HideInRun = true;
}

TKXFileRec::~TKXFileRec() {
    // Deleted while connected (the project is cleared): nothing buffered is lost.
    if (file_.isOpen()) {
        Flush();
        file_.close();
    }
}

void TKXFileRec::SetValue(double value) {
    TKXElement::SetValue(value);
    // While a replay plays, the rows are stamped with the recording's time from the start.
    const TReplayTimeline& replay = TReplayTimeline::Instance();
    // Flush subtracts startTick_ again, which leaves the replay's own time: with a start at 5000
    // and the replay at 1234567 microseconds, the stamp is 6234 and the row says 1234 ms. Outside
    // a replay the stamp is simply the present tick, taken here and not at the flush, so waiting
    // in the buffer does not change a row's time.
    buffer_.Append(replay.Playing() ? startTick_.load() + replay.NowMicros() / 1000 : TickNow(),
                   value);
}

void TKXFileRec::UpdateDisplay() {
    // Changed stays set: once a value has come, every step looks for more.
    Flush();
}

// A bare name is put straight behind the project's folder with no slash added, so ProjectDir() has
// to end in one. Without a project folder the bare name remains and FullPath resolves it against
// the working folder, as it does for a relative name with a folder in it.
QString TKXFileRec::FilePath() const {
    const QString name = Q(FFileName);
    const QString dir = WS().Panel.ProjectDir();
    if (name.isEmpty()) {
        return dir + QString::fromLatin1(DefaultFileName);
    }
    return HasDirectory(name) ? name : dir + name;
}

// Decides whether the recorder may write to `full`, which must come from FullPath, as it is
// compared with other resolved paths. A refusal is reported here, so the caller just returns.
bool TKXFileRec::MayWriteTo(const QString& full) {
    const QString project = ProjectFile ? ProjectFile() : QString();
    // Tested before the folder and the picked path, because either of those would let the project
    // file through and a new recording would empty it.
    if (!project.isEmpty() && FullPath(project) == full) {
        ReportFileError(tr("Das ist die Projektdatei; sie wird nicht überschrieben"));
        return false;
    }
    if (InProjectFolder(full)) {
        return true;
    }
    const bool picked = !picked_.isEmpty() && FullPath(picked_) == full;
    // With a hook set, its answer alone counts and `picked` is merely passed to it.
    if (MayWriteOutside ? MayWriteOutside(*this, full, picked) : picked) {
        return true;
    }
    ReportFileError(tr("Schreiben außerhalb des Projektordners nicht zugelassen"));
    return false;
}

// Opens the file for a new recording or to go on with the last one, and writes the date line. Each
// failure is reported before false is returned; the file is then closed.
bool TKXFileRec::OpenFile() {
    const QString full = FullPath(FilePath());
    if (!MayWriteTo(full)) {
        return false;
    }
    // started_ is still false after a reset or when no open has succeeded yet; the file is then
    // emptied and counting begins anew.
    const bool append = started_;
    const QString failure = append ? tr("Datei kann nicht geöffnet werden (%1)")
                                   : tr("Datei kann nicht angelegt werden (%1)");
    TFileFailure reason;
    // The descriptor belongs to this function until file_ has taken it over with AutoCloseHandle;
    // the failure branch below therefore closes it by hand.
    const int fd = OpenRegularFile(QFile::encodeName(full).toStdString(), true, append, reason);
    if (fd < 0) {
        ReportFileError(failure.arg(FileReasonText(reason)));
        return false;
    }
    // Unbuffered: the lines go to the file descriptor as they are written (WriteWholeLines).
    if ((!append && ::ftruncate(fd, 0) != 0) ||
        !file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        // Kept first, since close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        ReportFileError(failure.arg(WriteErrorText(error)));
        return false;
    }
    const int64_t now = TickNow();
    std::string head;
    if (append) {
        // Moves the start so that the pause does not count: after 3000 ms recorded and a restart
        // at tick 50000 it becomes 47000, and a value at 50200 is written with 3200 ms. counter_
        // goes on as well.
        startTick_ = now - accumulated_;
    } else {
        // Set only once the file is open, so a failed first attempt is tried again as a new file.
        started_ = true;
        counter_ = 0;
        accumulated_ = 0;
        startTick_ = now;
        if (FFormat.Csv) {
            // Spreadsheets heed this line only at the very top of a file, so it precedes the date
            // line and is not repeated when appending.
            head = "sep=;\r\n";
        }
    }
    head += DateLine(WallNow());
    // Must come before the write: ReportFileError stays quiet on the console while an old error
    // stands, and a failure of the head line would go unnoticed there.
    ClearFileError();
    WriteOrFail(head);
    // WriteOrFail closes the file when the head could not be written.
    return file_.isOpen();
}

// A start while the file is open changes nothing, so its clock and numbering run on.
void TKXFileRec::StreamStart() {
    if (!file_.isOpen()) {
        OpenFile();
    }
}

void TKXFileRec::StreamStop() {
    if (!file_.isOpen()) {
        return;
    }
    Flush();
    // Flush may have met a write error and closed the file already.
    if (file_.isOpen()) {
        accumulated_ = TickNow() - startTick_;
        CloseFile();
    }
}

void TKXFileRec::DeviceLost() {
    // The values that came before the loss stand before its line.
    Flush();
    if (file_.isOpen()) {
        std::string line;
        AppendLostLine(line);
        WriteOrFail(line);
    }
}

void TKXFileRec::DeviceBack() {
    // Whatever waits now came after the return, so the line goes first.
    if (file_.isOpen()) {
        std::string line;
        AppendBackLine(line);
        WriteOrFail(line);
    }
}

// Writes all waiting values as one text, so a step costs one call of WriteWholeLines. With the
// file closed it returns before touching the buffer, and the values stay there.
void TKXFileRec::Flush() {
    if (!file_.isOpen()) {
        return;
    }
    // `dropped` counts the values the buffer lost. It can call for a line of its own even when no
    // entry is waiting.
    const uint64_t dropped = buffer_.Take(taken_);
    if (taken_.empty() && dropped == 0) {
        return;
    }
    // Asked for at each flush, so a changed separator applies from the next lines on.
    FFormat.DecimalSeparator = DecimalSeparator();
    std::string text;
    // A guess of 24 bytes a line to save reallocations; longer lines still fit, as the string
    // grows.
    text.reserve(taken_.size() * 24);
    for (const TRecEntry& entry : taken_) {
        ++counter_;
        // A value can wait in the buffer from before the file was opened. Stamped 900 with a start
        // at 1000 it would get -100 ms, so it is written with 0.
        AppendRecordLine(text, FFormat, counter_, std::max<int64_t>(0, entry.Tick - startTick_),
                         entry.Value);
    }
    if (dropped > 0) {
        AppendDroppedLine(text, dropped);
    }
    WriteOrFail(text);
}

// The values received so far are written before the line about the loss. The file is checked after
// Flush, which may have closed it.
void TKXFileRec::NoteLostDatagrams(uint64_t lost) {
    Flush();
    if (!file_.isOpen()) {
        return;
    }
    std::string line;
    AppendLostDatagramsLine(line, lost);
    WriteOrFail(line);
}

// Writes straight to the descriptor, past QFile; this needs the unbuffered open, or text held in
// QFile could land out of order. On an error the file is closed, which makes later flushes return
// at once instead of failing at every step.
void TKXFileRec::WriteOrFail(const std::string& text) {
    const TRecordWrite result = WriteWholeLines(file_.handle(), text);
    if (result.Error != 0) {
        const QString reason =
            tr("Datei kann nicht geschrieben werden (%1)").arg(WriteErrorText(result.Error));
        file_.close();
        ReportFileError(reason);
    }
}

void TKXFileRec::CloseFile() {
    file_.close();
}

// Takes effect at the next OpenFile; a file that is open now is neither emptied nor renumbered.
void TKXFileRec::ResetValue() {
    started_ = false;
}

// The label takes the newest reason each time, while the red frame and the console line come just
// once until ClearFileError, so repeated failed starts do not fill the console.
void TKXFileRec::ReportFileError(const QString& reason) {
    fileLabel_->setText(tr("Fehler: %1").arg(reason));
    fileLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fileLabel_->setToolTip(FilePath());
    if (fileError_) {
        return;
    }
    fileError_ = true;
    SetFrameColor(ErrorColor);
    if (WS().Terminal != nullptr) {
        if (TConsoleSink* console = WS().Terminal->Console()) {
            // One arg() call with three texts fills the places in a single pass, so a "%2" inside
            // the recorder's name is not mistaken for a place.
            const QString words = tr("Dateirekorder \"%1\": %2: %3")
                                      .arg(Q(GetDenom()), reason, FilePath().replace(u'\\', u'/'));
            // These are a backslash and an "n" as two characters, not line breaks. The path's
            // backslashes were turned into slashes above, so a folder such as "\neu" cannot look
            // like one.
            const QString line = QStringLiteral("S\\n") + words + QStringLiteral("\\n");
            console->AddText(line.toStdString());
        }
    }
}

void TKXFileRec::ClearFileError() {
    if (!fileError_) {
        return;
    }
    fileError_ = false;
    SetFrameColor(kGrey);
    fileLabel_->setToolTip(QString());
    ShowFileName();
}

void TKXFileRec::ShowCompileState() {
    if (fileError_) {
        HideCompileState();  // the red frame stays
        return;
    }
    TKXElement::ShowCompileState();
}

// Name "Rekorder" and source "A1" give "Rekorder=A1"; the source alone gives "=A1", and with
// neither the label is empty.
void TKXFileRec::UpdateCaption() {
    const bool name = FShowDenom && !GetDenom().empty();
    const bool source = FShowSource && !Source.empty();
    std::string text;
    if (name) {
        text = GetDenom();
    }
    if (source) {
        text += "=";
        text += Source;
    }
    nameLabel_->setText(Q(text));
}

void TKXFileRec::SourceChanged() {
    UpdateCaption();
}

// A new width can change which end of the name is visible, so it is laid out again; an error text
// is left standing.
void TKXFileRec::PanelResize() {
    nameLabel_->resize(width() - 3, kLabelHeight);
    fileLabel_->resize(width() - 3, kLabelHeight);
    if (!fileError_ && fileLabel_ != nullptr) {
        ShowFileName();
    }
}

void TKXFileRec::ShowFileName() {
    const QString name = Q(FFileName);
    fileLabel_->setText(name);
    // A name too wide for the label is aligned right, so its beginning is cut and the file's own
    // name at the end stays readable. At a width of 120 the limit is 117 pixels.
    const bool wide = fileLabel_->fontMetrics().horizontalAdvance(name) > width() - 3;
    fileLabel_->setAlignment((wide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// A file that is open keeps being written; the new name counts from the next OpenFile. While an
// error is shown, the label keeps its text and ClearFileError brings the name in later.
void TKXFileRec::SetFileName(const std::string& name) {
    FFileName = name;
    if (!fileError_) {
        ShowFileName();
    }
    RefreshEditComp();
}

void TKXFileRec::SetShowDenom(bool show) {
    FShowDenom = show;
    UpdateCaption();
    RefreshEditComp();
}

void TKXFileRec::SetShowSource(bool show) {
    FShowSource = show;
    UpdateCaption();
    RefreshEditComp();
}

TKXElement* TKXFileRec::Clone() {
    return CloneByFileSet();
}

void TKXFileRec::DeclareProperties(TPropertyList& list) {
    // QT_TRANSLATE_NOOP only marks the texts below for translation; they are looked up later under
    // this context, so it has to match the one in the macros.
    list.SetTextContext("melvort::TKXFileRec");
    using C = TKXFileRec;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXFileRec", "Dateirekorder"));
    list.Line();
    const TCaptionGroup caption = TCaptionGroup::DenomAndInput<C>(0, 1);
    caption.Declare(list);
    list.Line();
    DeclareBounds(list, 2);
    list.Line();
    list.Property(Bind<C, std::string>(&C::GetFileName, &C::SetFileName))
        .Row<TEEEDateiauswahl>(QT_TRANSLATE_NOOP("melvort::TKXFileRec", "Dateiname"))
        .OnRow<TEEEDateiauswahl>([](TEEEDateiauswahl& row) {
            // The row knows its object only as a TFileObject, hence the cast; an object of another
            // type is passed over.
            row.Picked = [](TFileObject& object, const QString& chosen) {
                if (auto* recorder = dynamic_cast<C*>(&object)) {
                    recorder->PickedInDialog(chosen);
                }
            };
        })
        .Key<TFLEString>(3, "file");
    list.Line();
    list.Property(Bind<C>(&C::GetOrdinal, &C::SetOrdinal))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXFileRec", "Nummerierung"),
                              QT_TRANSLATE_NOOP("melvort::TKXFileRec", "Aufzeichnen"))
        .Key<TFLEBool>(3, "ordinal");
    list.Property(Bind<C>(&C::GetTimestamp, &C::SetTimestamp))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXFileRec", "Zeitstempel"),
                              QT_TRANSLATE_NOOP("melvort::TKXFileRec", "Aufzeichnen"))
        .Key<TFLEBool>(3, "timestamp");
    list.Line();
    list.Property(Bind<C>(&C::GetCsvFile, &C::SetCsvFile))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXFileRec", "Dateiformat"),
                              QT_TRANSLATE_NOOP("melvort::TKXFileRec", "csv-kompatibel"))
        .Key<TFLEBool>(3, "csvfile");
    list.Line();
    list.Description(
        220, QT_TRANSLATE_NOOP("melvort::TKXFileRec",
                               "Schreibt eingehende numerische Werte in Datei. Optional können die "
                               "Werte durchnummeriert werden und/oder mit einem Zeitstempel (in "
                               "Sekunden) versehen werden. Nach dem Öffnen des Projekts und nach "
                               "\"Werte zurücksetzen\" wird die Datei überschrieben. Ansonsten "
                               "werden bei mehrmaligem Verbinden die Werte jeweils angehängt.\n"
                               "Die Option \"csv-kompatibel\" ermöglicht eine Spaltentrennung beim "
                               "Öffnen der Datei mit Tabellenkalkulationen."));
    list.Line();
}

}  // namespace melvort
