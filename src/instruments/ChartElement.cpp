/*
 * Carries samples from the sampling thread to the screen: Flush takes the waiting rows from
 * sampler_, appends them to store_, lets paging_ move the time window and asks plot_ for a redraw.
 * plot_ reads the points from store_ by reference, while its axes get their limits from paging_
 * through ApplyView. A zoom or a pause holds the axes still, but recording goes on and the pages
 * wait in paging_ until Unzoom or Resume applies them.
 */
#include "ChartElement.h"

#include <QCoreApplication>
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
#include "core/Terminal.h"
#include "elements/Workspace.h"
#include "instruments/ChartFiles.h"
#include "instruments/ChartPlot.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyEditor.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"

namespace melvort {

std::function<QString(QWidget*, const QString&)> TChartElement::AskCsvFile =
    [](QWidget* parent, const QString& proposed) {
        QFileDialog dialog(
            parent, QCoreApplication::translate("melvort::TChartElement", "Als CSV speichern"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(
            {QCoreApplication::translate("melvort::TChartElement", "CSV-Dateien (*.csv)"),
             QCoreApplication::translate("melvort::TChartElement", "Alle Dateien (*)")});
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

// The number of colours fixes the number of curves: store_ and sampler_ are sized by it here, and
// SetCurveColor later replaces a colour but adds none.
TChartElement::TChartElement(const std::vector<TColor>& curveColors)
    : TKXElement(kNumericInput, QSize(300, 200)),
      store_(curveColors.size()),
      FCurveColors(curveColors),
      sampler_(curveColors.size(), kDefaultPeriod) {
    // The frame and the plot cover every pixel. Saying so lets Qt skip the charts that lie
    // wholly under it, which would otherwise each paint and take their plot's pictures.
    setAttribute(Qt::WA_OpaquePaintEvent);
    caption_ = CreateCaptionLabel(this);
    plot_ = new TChartPlot(this, store_);
    const int fw = GetFrameWidth();
    plot_->setGeometry(fw, fw, std::max(0, width() - 2 * fw), std::max(0, height() - 2 * fw));
    for (int c = 0; c < CurveCount(); ++c) {
        plot_->SetCurveColor(c, FCurveColors[static_cast<size_t>(c)]);
    }
    plot_->SetCurveBackground(FCurveBackColor);
    plot_->SetTickCounts(FTimeDivisions, FValueDivisions);
    plot_->OnUnzoom = [this] { Unzoom(); };
    plot_->OnContextMenu = [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu(CreateContextMenu());
        menu->exec(at);
    };
    ApplyView();
    plot_->show();
    // SetBckGndColor uses plot_, so it cannot run before the plot has been made.
    SetBckGndColor(kDefaultBckGnd);
    Streaming = true;
    InDisplayList = true;
    UpdateReplayWindow();
    InstallResizeHandler();
}

TChartElement::~TChartElement() = default;

void TChartElement::UpdateReplayWindow() {
    sampler_.SetReplayWindow(paging_.TimeRange());
}

void TChartElement::SetInputs(std::vector<const TKXElementCore*> inputs) {
    sampler_.SetInputs(std::move(inputs));
}

// The base takes the value before the sampler is told, so a sampler woken by InputChanged finds
// the new value and not the last one.
void TChartElement::SetValue(double value) {
    TKXElement::SetValue(value);
    InputChanged();
}

void TChartElement::InputChanged() {
    SetChanged(true);
    sampler_.InputChanged();
}

// The order matters: a clear noted by the sampler empties the chart before the new rows go in, so
// points from before and after a reset do not mix, and the rows are stored before the window is
// paged and drawn.
void TChartElement::Flush() {
    const TChartSampler::TTaken taken = sampler_.Take();
    const std::vector<double>& rows = *taken.Rows;
    const double recorded = taken.Recorded;
    if (taken.Cleared) {
        ClearView();
    }
    // Without rows the time still runs on while the device is lost: the window pages then.
    if (rows.empty() && recorded == flushedTime_) {
        // After a clear flushedTime_ is 0, so a recording that stands at 0 without rows ends here
        // too; ClearView has already asked for the redraw.
        return;
    }
    flushedTime_ = recorded;
    if (!rows.empty()) {
        // The rows lie one after another in a flat array, so their count is its size divided by
        // the row width: 12 values at a width of 3 are 4 rows.
        store_.Append(rows.data(), rows.size() / sampler_.Exchange().Width());
    }
    // Zoomed or paused, the view stays and the pages wait for the user to come back.
    paging_.Page(recorded, plot_->Zoomed() || paused_);
    if (paused_) {
        return;
    }
    const QCPRange time = plot_->xAxis->range();
    const QCPRange values = plot_->yAxis->range();
    if (!plot_->Zoomed()) {
        ApplyView();
    }
    // The range may be the same although rows were added, and TakeRows skips reading the store
    // when range and width are unchanged and nothing is marked dirty.
    plot_->MarkDirty();
    // Within a page only the curves change; at a page's edge the axes move too.
    if (plot_->xAxis->range() == time && plot_->yAxis->range() == values) {
        plot_->RequestCurvesReplot();
    } else {
        plot_->RequestReplot();
    }
}

void TChartElement::Pause() {
    if (paused_) {
        return;
    }
    // Flushes while paused_ is still false, so that the frozen view reaches up to the moment of
    // the pause; once the flag is set, Flush no longer moves the view.
    Flush();
    paused_ = true;
    // An empty chart has no last time; minus infinity then keeps the points that come during the
    // pause out of view.
    plot_->ShowUntil(store_.Empty() ? -std::numeric_limits<double>::infinity() : store_.LastTime());
    plot_->RequestReplot();
}

void TChartElement::Resume() {
    if (!paused_) {
        return;
    }
    // Cleared before the Flush below, which would otherwise return before it draws.
    paused_ = false;
    plot_->ShowUntil(std::numeric_limits<double>::infinity());
    if (!plot_->Zoomed()) {
        paging_.ApplyPending();
        ApplyView();
    }
    Flush();
    // Flush returns early when nothing new has come, so the redraw that brings back the points
    // hidden by the pause is asked for here as well.
    plot_->MarkDirty();
    plot_->RequestReplot();
}

// Runs at every refresh tick once a value has arrived; Changed stays set, so the samples of
// a quiet input still reach the chart.
void TChartElement::UpdateDisplay() {
    Flush();
}

void TChartElement::ResetValue() {
    sampler_.Reset();
    ClearView();
}

// Also ends a pause and a zoom, so the chart starts again with the full view. The paging is reset
// before ApplyView, which reads the limits from it.
void TChartElement::ClearView() {
    flushedTime_ = 0;
    paused_ = false;
    // Lifts the limit set by Pause; after a pause on an empty chart it would hide the points still
    // to come.
    plot_->ShowUntil(std::numeric_limits<double>::infinity());
    store_.Clear();
    paging_.Reset();
    plot_->SetZoomed(false);
    ApplyView();
    plot_->MarkDirty();
    plot_->RequestReplot();
}

void TChartElement::StreamStart() {
    // Each new row wakes a refresh tick that runs only when something came.
    TTerminal* terminal = WS().Terminal;
    // The period is handed to the sampler here; SetPeriod itself only stores it. Without a
    // terminal there is no tick demand to wake, so a null pointer is passed.
    sampler_.Start(FPeriod, terminal != nullptr ? &terminal->TickDemand() : nullptr);
}

void TChartElement::StreamStop() {
    sampler_.Stop();
}

void TChartElement::DeviceLost() {
    sampler_.DeviceLost();
}

void TChartElement::DeviceBack() {
    sampler_.DeviceBack();
}

void TChartElement::Unzoom() {
    plot_->SetZoomed(false);
    // While paused the full view is the window shown at the pause.
    if (!paused_) {
        paging_.ApplyPending();
    }
    ApplyView();
    // No MarkDirty is needed: TakeRows sees by itself when the range has changed.
    plot_->RequestReplot();
}

// Sets the axes without drawing, so a caller that wants the change seen requests the replot
// itself.
void TChartElement::ApplyView() {
    plot_->ShowSpan(paging_.XMin(), paging_.XMax(), paging_.YMin(), paging_.YMax());
}

QMenu* TChartElement::CreateContextMenu() {
    // Paused is copied when the menu is made, so a menu kept across a pause would offer the wrong
    // entry; the plot's handler makes a new one each time.
    return CreateChartMenu(this, {.Paused = paused_,
                                  .Unzoom = [this] { Unzoom(); },
                                  .Pause = [this] { Pause(); },
                                  .Resume = [this] { Resume(); },
                                  .SaveCsv = [this] { SaveCsvAsked(); }});
}

QString TChartElement::ProposedCsvPath() const {
    return melvort::ProposedCsvPath(WS().Panel.ProjectDir(), GetDenom(), Title());
}

void TChartElement::SaveCsvAsked() {
    AskAndSaveCsv(this, ProposedCsvPath(), [this](const QString& path) { return SaveCsv(path); });
}

bool TChartElement::SaveCsv(const QString& path) {
    // Brings the samples still waiting in the sampler into store_ first. This also works while
    // paused, so the file can then hold later points than the chart shows.
    Flush();
    return WriteCsvFile(this, path, [this](std::ostream& out) {
        WriteChartCsv(out, store_, CsvCurveNames(), DecimalSeparator());
    });
}

TCaptionParts TChartElement::CaptionParts() const {
    TCaptionParts parts;
    parts.Name = GetDenom();
    parts.Unit = FUnit;
    parts.ShowName = FShowName;
    parts.ShowUnit = FShowUnit;
    return parts;
}

// CaptionParts is virtual, so a derived class can change the text. The height is kept in
// captionHeight_ so that a mere resize can lay out caption and plot without building the text
// again.
void TChartElement::UpdateCaption() {
    const TCaptionParts parts = CaptionParts();
    captionHeight_ = ApplyCaption(caption_, HasCaption(parts), Q(CaptionText(parts)));
    PanelResize();
}

void TChartElement::SourceChanged() {
    UpdateCaption();
}

void TChartElement::PanelResize() {
    PlaceCaptionAndPlot(caption_, captionHeight_, plot_, size(), GetFrameWidth());
}

void TChartElement::SetBckGndColor(TColor color) {
    plot_->SetPlotBackground(color);
    plot_->RequestReplot();
    TKXElement::SetBckGndColor(color);
}

TKXElement* TChartElement::Clone() {
    return CloneByFileSet();
}

// NaN is refused because std::clamp would let it through; other values are brought into range, so
// 0.001 becomes 0.01 and 90 becomes 60. The editor is refreshed in either case, as the value kept
// may differ from the one entered.
void TChartElement::SetPeriod(double seconds) {
    if (!std::isnan(seconds)) {
        FPeriod = std::clamp(seconds, kMinPeriod, kMaxPeriod);
    }
    RefreshEditComp();
}

void TChartElement::SetTMin(double v) {
    // paging_ must have the new limit first, since both UpdateReplayWindow and ApplyView read from
    // it.
    paging_.SetTMin(v);
    UpdateReplayWindow();
    ApplyView();
    plot_->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetTMax(double v) {
    paging_.SetTMax(v);
    UpdateReplayWindow();
    ApplyView();
    plot_->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetYMin(double v) {
    paging_.SetYMin(v);
    ApplyView();
    plot_->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetYMax(double v) {
    paging_.SetYMax(v);
    ApplyView();
    plot_->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetTimeDivisions(int32_t count) {
    FTimeDivisions = std::clamp(count, 1, kMaxDivisions);
    plot_->SetTickCounts(FTimeDivisions, FValueDivisions);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetValueDivisions(int32_t count) {
    FValueDivisions = std::clamp(count, 1, kMaxDivisions);
    plot_->SetTickCounts(FTimeDivisions, FValueDivisions);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetCurveBackColor(TColor color) {
    FCurveBackColor = color;
    plot_->SetCurveBackground(color);
    plot_->RequestReplot();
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
    plot_->SetCurveColor(curve, color);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TChartElement::SetCurveVisible(int curve, bool visible) {
    plot_->SetCurveVisible(curve, visible);
    plot_->RequestReplot();
}

void TChartElement::SetUnit(const std::string& unit) {
    // Cut once before use, so axis label and caption get the same unit; HoverText takes it from
    // the axis label.
    FUnit = CutToChars(unit, MaxUnitLength);
    plot_->SetValueUnit(Q(FUnit));
    plot_->RequestReplot();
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
    const TPropertyList::TContextScope texts(list, "melvort::TChartElement");
    using C = TChartElement;
    list.Property(Bind<C>(&C::GetPeriod, &C::SetPeriod))
        .Row<TEEERealFeld>(QT_TRANSLATE_NOOP("melvort::TChartElement", "Abtastperiode/Sek"))
        .Key<TFLEReal>(place, "dutycycle");
    list.Line();
    list.Property(Bind<C>(&C::GetTMin, &C::SetTMin), Bind<C>(&C::GetTMax, &C::SetTMax))
        .Row<TEEERealPaar>(QT_TRANSLATE_NOOP("melvort::TChartElement", "Zeitskala X"),
                           QT_TRANSLATE_NOOP("melvort::TChartElement", "Min"),
                           QT_TRANSLATE_NOOP("melvort::TChartElement", "Max"))
        .Key<TFLEReal>(place, "scaleTMin")
        .KeyOf<1, TFLEReal>(place, "scaleTMax");
    list.Property(Bind<C>(&C::GetYMin, &C::SetYMin), Bind<C>(&C::GetYMax, &C::SetYMax))
        .Row<TEEERealPaar>(QT_TRANSLATE_NOOP("melvort::TChartElement", "Werteskala Y"),
                           QT_TRANSLATE_NOOP("melvort::TChartElement", "Min"),
                           QT_TRANSLATE_NOOP("melvort::TChartElement", "Max"))
        .Key<TFLEReal>(place, "scaleYMin")
        .KeyOf<1, TFLEReal>(place, "scaleYMax");
    list.Line();
    // Both counts share the one key "spacing", unlike the scale limits above, which have a key
    // each.
    list.Property(Bind<C>(&C::GetTimeDivisions, &C::SetTimeDivisions),
                  Bind<C>(&C::GetValueDivisions, &C::SetValueDivisions))
        .Row<TEEEIntPaar>(QT_TRANSLATE_NOOP("melvort::TChartElement", "Skalenteilung"),
                          QT_TRANSLATE_NOOP("melvort::TChartElement", "Zeit X"),
                          QT_TRANSLATE_NOOP("melvort::TChartElement", "Wert Y"))
        .KeyOfAll<TFLEIntXY>(place, "spacing");
    list.Line();
    DeclareBackground(list, place);
    list.Property(Bind<C>(&C::GetCurveBackColor, &C::SetCurveBackColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TChartElement", "Kurvenhintergrund"))
        .Key<TFLEColor>(place, "curveBackColor");
}

}  // namespace melvort
