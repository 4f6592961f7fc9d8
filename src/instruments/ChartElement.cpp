#include "ChartElement.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "core/ChartCsv.h"
#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "core/ReplayTimeline.h"
#include "elements/ElementClass.h"
#include "elements/Workspace.h"
#include "instruments/ChartPlot.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyEditor.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {

std::function<QString(QWidget*, const QString&)> TChartElement::AskCsvFile =
    [](QWidget* parent, const QString& proposed) {
        QFileDialog dialog(parent, QStringLiteral("Als CSV speichern"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(
            {QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Alle Dateien (*)")});
        // The dialog adds ".csv" itself, so it asks before replacing the file with that name.
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return QString();
        }
        return dialog.selectedFiles().constFirst();
    };

std::function<void(QWidget*, const QString&)> TChartElement::ShowError = [](QWidget* parent,
                                                                            const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Melvort"), text);
};

TChartElement::TChartElement(const std::vector<TColor>& curveColors)
    : FStore(curveColors.size()),
      FExchange(curveColors.size() + 1),
      FRow(curveColors.size() + 1, 0.0),
      FBreakRow(curveColors.size() + 1, std::numeric_limits<double>::quiet_NaN()),
      FCurveColors(curveColors) {
    InputKind = kNumericInput;
    // The frame and the plot cover every pixel. Saying so lets Qt skip the charts that lie
    // wholly under it, which would otherwise each paint and take their plot's pictures.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetSize(300, 200);
    FCaption = CreateCaptionLabel(this);
    FPlot = new TChartPlot(this, FStore);
    const int fw = GetFrameWidth();
    FPlot->setGeometry(fw, fw, std::max(0, width() - 2 * fw), std::max(0, height() - 2 * fw));
    for (int c = 0; c < CurveCount(); ++c) {
        FPlot->SetCurveColor(c, FCurveColors[static_cast<size_t>(c)]);
    }
    FPlot->SetCurveBackground(FCurveBackColor);
    FPlot->SetTickCounts(FTimeDivisions, FValueDivisions);
    FPlot->OnUnzoom = [this] { Unzoom(); };
    FPlot->OnContextMenu = [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu(CreateContextMenu());
        menu->exec(at);
    };
    ApplyView();
    FPlot->show();
    SetBckGndColor(kDefaultBckGnd);
    Streaming = true;
    InDisplayList = true;
    FTimer = std::make_unique<TCompareTimer>(static_cast<uint32_t>(std::lround(FPeriod * 1000)),
                                             [this](uint64_t elapsed) { Sample(elapsed); });
    UpdateReplayWindow();
    TReplayTimeline::Instance().Attach(*FTimer, FReplayWindowMs,
                                       [this](uint64_t startMs) { ClearForReplay(startMs); });
    InstallResizeHandler();
}

TChartElement::~TChartElement() {
    TReplayTimeline::Instance().Detach(*FTimer);
    FTimer.reset();
}

void TChartElement::ClearForReplay(uint64_t startMs) {
    FExchange.Clear();
    // The recorded time is the recording's, so the window pages to the replay's place.
    FLastSampleTime = static_cast<double>(startMs) / 1000.0;
    FExchange.AddTime(FLastSampleTime);
    FSampled = false;
    FInGap = false;
    FClearPending.store(true, std::memory_order_release);
}

void TChartElement::UpdateReplayWindow() {
    FReplayWindowMs.store(static_cast<uint64_t>(std::llround(FPaging.TimeRange() * 1000)),
                          std::memory_order_relaxed);
}

void TChartElement::SetInputs(std::vector<const TKXElementCore*> inputs) {
    FInputs = std::move(inputs);
}

// Sampling thread. Every input's value is read whole (an atomic double).
void TChartElement::Sample(uint64_t elapsedMs) {
    const double time = static_cast<double>(elapsedMs) / 1000.0;
    FLastSampleTime = time;
    const double period = FRunningPeriod.load(std::memory_order_relaxed);
    const bool reconnected = FBreakNext.exchange(false, std::memory_order_acquire);
    if (FDeviceLost.load(std::memory_order_acquire)) {
        // The input still holds the last value, which no device sends any more.
        if (FSampled && !FInGap) {
            PushBreak(time, period);
        } else {
            FExchange.AddTime(period);
        }
        FInGap = true;
        return;
    }
    if (reconnected && FSampled && !FInGap) {
        PushBreak(time, 0);
    }
    FInGap = false;
    FRow[0] = time;
    for (size_t i = 0; i + 1 < FRow.size(); ++i) {
        FRow[i + 1] = i < FInputs.size() ? FInputs[i]->Value() : 0.0;
    }
    FExchange.Push(FRow.data(), period);
    if (FTimer->Driven()) {
        FExchange.SetRecordedTime(time);
    }
    FSampled = true;
}

void TChartElement::PushBreak(double time, double period) {
    FBreakRow[0] = time;
    FExchange.Push(FBreakRow.data(), period);
    FInGap = true;
}

void TChartElement::Flush() {
    // Under the timer's lock a replay's clear and the rows after it are taken together.
    const std::vector<double>* taken = nullptr;
    double recorded = 0;
    bool cleared = false;
    FTimer->WithLock([&] {
        cleared = FClearPending.exchange(false, std::memory_order_acq_rel);
        taken = &FExchange.Take();
        recorded = FExchange.RecordedTime();
    });
    const std::vector<double>& rows = *taken;
    if (cleared) {
        ClearView();
    }
    // Without rows the time still runs on while the device is lost: the window pages then.
    if (rows.empty() && recorded == FFlushedTime) {
        return;
    }
    FFlushedTime = recorded;
    if (!rows.empty()) {
        FStore.Append(rows.data(), rows.size() / FExchange.Width());
    }
    // Zoomed or paused, the view stays and the pages wait for the user to come back.
    FPaging.Page(recorded, FPlot->Zoomed() || FPaused);
    if (FPaused) {
        return;
    }
    const QCPRange time = FPlot->xAxis->range();
    const QCPRange values = FPlot->yAxis->range();
    if (!FPlot->Zoomed()) {
        ApplyView();
    }
    FPlot->MarkDirty();
    // Within a page only the curves change; at a page's edge the axes move too.
    if (FPlot->xAxis->range() == time && FPlot->yAxis->range() == values) {
        FPlot->RequestCurvesReplot();
    } else {
        FPlot->RequestReplot();
    }
}

void TChartElement::Pause() {
    if (FPaused) {
        return;
    }
    Flush();
    FPaused = true;
    FPlot->ShowUntil(FStore.Empty() ? -std::numeric_limits<double>::infinity() : FStore.LastTime());
    FPlot->RequestReplot();
}

void TChartElement::Resume() {
    if (!FPaused) {
        return;
    }
    FPaused = false;
    FPlot->ShowUntil(std::numeric_limits<double>::infinity());
    if (!FPlot->Zoomed()) {
        FPaging.ApplyPending();
        ApplyView();
    }
    Flush();
    FPlot->MarkDirty();
    FPlot->RequestReplot();
}

// Runs at every refresh tick once a value has arrived; Changed stays set, so the samples of
// a quiet input still reach the chart.
void TChartElement::UpdateDisplay() {
    Flush();
}

void TChartElement::ResetValue() {
    // Under the timer's lock no tick runs, so no sample of the old time base slips through.
    FTimer->Reset([this] {
        FExchange.Clear();
        if (FTimer->Driven()) {
            // A replay's time goes on: the window stays at the recording's place.
            FExchange.AddTime(FLastSampleTime);
        }
        FSampled = false;
        FInGap = false;
    });
    ClearView();
}

void TChartElement::ClearView() {
    FFlushedTime = 0;
    FPaused = false;
    FPlot->ShowUntil(std::numeric_limits<double>::infinity());
    FStore.Clear();
    FPaging.Reset();
    FPlot->SetZoomed(false);
    ApplyView();
    FPlot->MarkDirty();
    FPlot->RequestReplot();
}

void TChartElement::StreamStart() {
    // The room for samples is taken when the chart first records, not when it is created.
    FExchange.Reserve();
    FRunningPeriod.store(FPeriod, std::memory_order_relaxed);
    FTimer->SetInterval(static_cast<uint32_t>(std::lround(FPeriod * 1000)));
    FDeviceLost.store(false, std::memory_order_release);
    // The time stood still while disconnected; the line must not join the two runs.
    FBreakNext.store(true, std::memory_order_release);
    FTimer->SetActive(true);
}

void TChartElement::StreamStop() {
    FTimer->SetActive(false);
}

void TChartElement::DeviceLost() {
    FDeviceLost.store(true, std::memory_order_release);
}

void TChartElement::DeviceBack() {
    FDeviceLost.store(false, std::memory_order_release);
}

void TChartElement::Unzoom() {
    FPlot->SetZoomed(false);
    // While paused the full view is the window shown at the pause.
    if (!FPaused) {
        FPaging.ApplyPending();
    }
    ApplyView();
    FPlot->RequestReplot();
}

void TChartElement::ApplyView() {
    FPlot->ShowSpan(FPaging.XMin(), FPaging.XMax(), FPaging.YMin(), FPaging.YMax());
}

QMenu* TChartElement::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Ansicht zurücksetzen"), this, [this] { Unzoom(); });
    if (!WS().Edit.EditMode) {
        if (FPaused) {
            menu->addAction(QStringLiteral("Fortsetzen"), this, [this] { Resume(); });
        } else {
            menu->addAction(QStringLiteral("Anhalten"), this, [this] { Pause(); });
        }
        menu->addAction(QStringLiteral("Als CSV speichern…"), this, [this] { SaveCsvAsked(); });
    }
    return menu;
}

QString TChartElement::ProposedCsvPath() const {
    const QString dir = TPropertyEditor::ProjectDir();
    const QString name = Q(CsvFileNameFor(GetDenom(), Title()));
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

void TChartElement::SaveCsvAsked() {
    const QString path = AskCsvFile ? AskCsvFile(this, ProposedCsvPath()) : QString();
    if (path.isEmpty()) {
        return;
    }
    // A folder stays as it is, so the failure names what was chosen.
    SaveCsv(QFileInfo(path).isDir() ? path : Q(WithCsvSuffix(path.toStdString())));
}

bool TChartElement::SaveCsv(const QString& path) {
    Flush();
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    if (out) {
        WriteChartCsv(out, FStore, CsvCurveNames(), DecimalSeparator());
        out.close();
    }
    if (!out) {
        if (ShowError) {
            ShowError(this, QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet "
                                           "werden.\n%1")
                                .arg(path));
        }
        return false;
    }
    return true;
}

TCaptionParts TChartElement::CaptionParts() const {
    TCaptionParts parts;
    parts.Name = GetDenom();
    parts.Unit = FUnit;
    parts.ShowName = FShowName;
    parts.ShowUnit = FShowUnit;
    return parts;
}

void TChartElement::UpdateCaption() {
    const TCaptionParts parts = CaptionParts();
    FCaptionHeight = ApplyCaption(FCaption, HasCaption(parts), Q(CaptionText(parts)));
    PanelResize();
}

void TChartElement::SourceChanged() {
    UpdateCaption();
}

void TChartElement::PanelResize() {
    const int fw = GetFrameWidth();
    const int w = std::max(0, width() - 2 * fw);
    PlaceCaptionLabel(FCaption, width(), fw);
    if (FCaptionHeight == 0) {
        FPlot->setGeometry(fw, fw, w, std::max(0, height() - 2 * fw));
    } else {
        FPlot->setGeometry(fw, fw + FCaptionHeight + 5, w,
                           std::max(0, height() - 2 * fw - FCaptionHeight - 6));
    }
}

void TChartElement::SetBckGndColor(TColor color) {
    FPlot->SetPlotBackground(color);
    FPlot->RequestReplot();
    TKXElement::SetBckGndColor(color);
}

TKXElement* TChartElement::Clone() {
    return CloneByFileSet();
}

void TChartElement::SetPeriod(double seconds) {
    if (!std::isnan(seconds)) {
        FPeriod = std::clamp(seconds, kMinPeriod, kMaxPeriod);
    }
    RefreshEditComp();
}

void TChartElement::SetTMin(double v) {
    FPaging.SetTMin(v);
    UpdateReplayWindow();
    ApplyView();
    FPlot->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetTMax(double v) {
    FPaging.SetTMax(v);
    UpdateReplayWindow();
    ApplyView();
    FPlot->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetYMin(double v) {
    FPaging.SetYMin(v);
    ApplyView();
    FPlot->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetYMax(double v) {
    FPaging.SetYMax(v);
    ApplyView();
    FPlot->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetTimeDivisions(int32_t count) {
    FTimeDivisions = std::clamp(count, 1, kMaxDivisions);
    FPlot->SetTickCounts(FTimeDivisions, FValueDivisions);
    FPlot->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetValueDivisions(int32_t count) {
    FValueDivisions = std::clamp(count, 1, kMaxDivisions);
    FPlot->SetTickCounts(FTimeDivisions, FValueDivisions);
    FPlot->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetCurveBackColor(TColor color) {
    FCurveBackColor = color;
    FPlot->SetCurveBackground(color);
    FPlot->RequestReplot();
    RefreshEditComp();
}

TColor TChartElement::GetCurveColor(int curve) const {
    if (curve < 0 || curve >= CurveCount()) {
        return 0;
    }
    return FCurveColors[static_cast<size_t>(curve)];
}

void TChartElement::SetCurveColor(int curve, TColor color) {
    if (curve < 0 || curve >= CurveCount()) {
        return;
    }
    FCurveColors[static_cast<size_t>(curve)] = color;
    FPlot->SetCurveColor(curve, color);
    FPlot->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetCurveVisible(int curve, bool visible) {
    FPlot->SetCurveVisible(curve, visible);
    FPlot->RequestReplot();
}

void TChartElement::SetUnit(const std::string& unit) {
    FUnit = CutToChars(unit, MaxUnitLength);
    FPlot->SetValueUnit(Q(FUnit));
    FPlot->RequestReplot();
    UpdateCaption();
    RefreshEditComp();
}

void TChartElement::SetShowName(bool show) {
    FShowName = show;
    UpdateCaption();
    RefreshEditComp();
}

void TChartElement::SetShowUnit(bool show) {
    FShowUnit = show;
    UpdateCaption();
    RefreshEditComp();
}

void TChartElement::DeclareScale(TPropertyList& list, int place) {
    using C = TChartElement;
    list.Property(Bind<C>(&C::GetPeriod, &C::SetPeriod))
        .Row<TEEERealFeld>(QStringLiteral("Abtastperiode/Sek"))
        .Key<TFLEReal>(place, "dutycycle");
    list.Line();
    list.Property(Bind<C>(&C::GetTMin, &C::SetTMin), Bind<C>(&C::GetTMax, &C::SetTMax))
        .Row<TEEERealPaar>(QStringLiteral("Zeitskala X"), QStringLiteral("Min"),
                           QStringLiteral("Max"))
        .Key<TFLEReal>(place, "scaleTMin")
        .KeyOf<1, TFLEReal>(place, "scaleTMax");
    list.Property(Bind<C>(&C::GetYMin, &C::SetYMin), Bind<C>(&C::GetYMax, &C::SetYMax))
        .Row<TEEERealPaar>(QStringLiteral("Werteskala Y"), QStringLiteral("Min"),
                           QStringLiteral("Max"))
        .Key<TFLEReal>(place, "scaleYMin")
        .KeyOf<1, TFLEReal>(place, "scaleYMax");
    list.Line();
    list.Property(Bind<C>(&C::GetTimeDivisions, &C::SetTimeDivisions),
                  Bind<C>(&C::GetValueDivisions, &C::SetValueDivisions))
        .Row<TEEEIntPaar>(QStringLiteral("Skalenteilung"), QStringLiteral("Zeit X"),
                          QStringLiteral("Wert Y"))
        .KeyOfAll<TFLEIntXY>(place, "spacing");
    list.Line();
    DeclareBackground(list, place);
    list.Property(Bind<C>(&C::GetCurveBackColor, &C::SetCurveBackColor))
        .Row<TEEEFarbe>(QStringLiteral("Kurvenhintergrund"))
        .Key<TFLEColor>(place, "curveBackColor");
}

}  // namespace melvort
