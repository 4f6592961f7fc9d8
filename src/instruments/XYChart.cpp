/*
 * Records pairs of input values and plots one against the other for several curves. Input 0 is the
 * chart itself and the others are sub-elements; a new value at one of them marks the chart as
 * changed and notifies the sampler. UpdateDisplay calls Flush, which moves the sampled rows into
 * store_, fits the visible span through ApplyView unless the plot is zoomed, and asks for a
 * replot. While paused, rows still go into the store and only the picture stands still. The
 * setters keep the fields, the plot and the sampler in step.
 */
#include "XYChart.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "core/ChartCsv.h"
#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "core/PixelTrace.h"
#include "core/Terminal.h"
#include "elements/ElementClass.h"
#include "elements/Workspace.h"
#include "instruments/Caption.h"
#include "instruments/CaptionGroup.h"
#include "instruments/ChartElement.h"
#include "instruments/ChartFiles.h"
#include "instruments/XYPlot.h"
#include "properties/EntryKinds.h"
#include "properties/PropertyList.h"
#include "properties/QtConvert.h"
#include "properties/Retranslating.h"

namespace melvort {
namespace {

// "X-Eingang" and "Y-Eingang" for curve 1; the others carry their number. Source texts in
// the element's context, where the tooltip translates its inputs' titles too.
constexpr const char* kInputContext = "melvort::TKXElement";

// Inputs are numbered in pairs, X at even and Y at odd positions, so curve c owns inputs 2c and 2c
// + 1. Input 3 is odd and belongs to the second curve, which gives "Y-Eingang %1" with the number
// 2.
const char* InputRowTitle(int input) {
    const bool x = input % 2 == 0;
    if (input < 2) {
        return x ? QT_TRANSLATE_NOOP("melvort::TKXElement", "X-Eingang")
                 : QT_TRANSLATE_NOOP("melvort::TKXElement", "Y-Eingang");
    }
    return x ? QT_TRANSLATE_NOOP("melvort::TKXElement", "X-Eingang %1")
             : QT_TRANSLATE_NOOP("melvort::TKXElement", "Y-Eingang %1");
}

// The number in the input's title: none for curve 1.
int InputRowNumber(int input) {
    // 0 means that the title has no placeholder. The limit of 2 has to agree with the one in
    // InputRowTitle, or a "%1" would be left standing in the text.
    return input < 2 ? 0 : input / 2 + 1;
}

// A csv column's name for an input left empty: the German title, whatever language is shown,
// so a file's header does not depend on it.
std::string CsvInputName(int input) {
    const QString title = QString::fromUtf8(InputRowTitle(input));
    // arg() is called only for titles with a placeholder, since Qt logs a warning when there is
    // none to replace.
    return (InputRowNumber(input) > 0 ? title.arg(InputRowNumber(input)) : title).toStdString();
}

void SetInputRowTitle(QWidget* label, int input) {
    if (InputRowNumber(input) > 0) {
        SetSourceText(label, kInputContext, InputRowTitle(input), InputRowNumber(input));
    } else {
        SetSourceText(label, kInputContext, InputRowTitle(input));
    }
}

// The span shown around the points: a twentieth to spare on each side, and a span of 1
// around a single value, so a still point or a straight line is not drawn on the edge.
// A source text, worded when it is said.
constexpr const char* kEqualEnds = QT_TRANSLATE_NOOP(
    "melvort::TKXXYChart",
    "Min und Max des Skalenbereichs müssen verschiedene Zahlen sein; der bisherige Wert bleibt.");

void Widen(double& low, double& high) {
    const double span = high - low;
    // A span of 0 to 10 becomes -0.5 to 10.5, and a single value of 3 becomes 2.5 to 3.5. The
    // difference of two huge ends can overflow to infinity; that case, like NaN, takes the fixed
    // margin, so no infinite margin is added.
    if (span > 0 && std::isfinite(span)) {
        low -= span / 20;
        high += span / 20;
    } else {
        low -= 0.5;
        high += 0.5;
    }
}

}  // namespace

// Builds the chart in dependent steps: caption and plot first, then the resize handler and the
// edit component, then the sub-inputs, and last the default sources and the first view.
TKXXYChart::TKXXYChart()
    : TKXElement(kNumericInput, QSize(300, 300)),
      store_(kCurves, kDefaultPointCount),
      FPeriod(TChartElement::kDefaultPeriod),
      FCurveBackColor(TChartElement::kDefaultCurveBack),
      sampler_(2 * kCurves, TChartElement::kDefaultPeriod) {
    // The frame and the plot cover every pixel, so Qt may skip charts lying under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    caption_ = CreateCaptionLabel(this);
    // The plot must exist before SetBckGndColor, PanelResize and the property setters are used, as
    // they all dereference plot_.
    plot_ = new TXYPlot(this, store_);
    // The plot gets its first values directly. The chart's own setters would also call
    // RefreshEditComp, and the edit component is created further down.
    for (int c = 0; c < kCurves; ++c) {
        plot_->SetCurveColor(c, FCurveColors[static_cast<size_t>(c)]);
        plot_->SetCurveVisible(c, FActive[static_cast<size_t>(c)]);
    }
    plot_->SetCurveBackground(FCurveBackColor);
    plot_->SetTickCounts(FXDivisions, FYDivisions);
    plot_->OnUnzoom = [this] { Unzoom(); };
    plot_->OnContextMenu = [this](const QPoint& at) {
        // exec() blocks until the menu closes; the unique_ptr then deletes it, so menus do not
        // pile up under the chart.
        std::unique_ptr<QMenu> menu(CreateContextMenu());
        menu->exec(at);
    };
    plot_->show();
    SetBckGndColor(TChartElement::kDefaultBckGnd);
    Streaming = true;
    InDisplayList = true;
    InstallResizeHandler();
    CreateEditComp();
    // The order of this list fixes the numbering: the chart is input 0 and subInputs_[n] is input
    // n + 1, just as InputElement looks them up. Changing one without the other would mix up the
    // curves.
    std::vector<const TKXElementCore*> inputs{this};
    InputTitle = InputRowTitle(0);
    InputNumber = InputRowNumber(0);
    int i = 1;
    for (TChartInput*& sub : subInputs_) {
        // A sub-input reports new values through the same InputChanged that the chart's own
        // SetValue uses, so all inputs are treated alike.
        sub = new TChartInput(this, [this] { InputChanged(); });
        sub->InputTitle = InputRowTitle(i);
        sub->InputNumber = InputRowNumber(i++);
        inputs.push_back(sub);
    }
    sampler_.SetInputs(std::move(inputs));
    // The window is the time that a full store covers: a period of 0.5 s and 200 points make 100
    // s. SetPeriod and SetPointCount compute it again.
    sampler_.SetReplayWindow(FPeriod * FPointCount);
    // Set only after the loop, because input 1 is a sub-element and NameCurves does nothing until
    // the last sub-input exists.
    SetInput(0, "#5");
    SetInput(1, "#6");
    SetShowLegend(true);
    ApplyView();
    PanelResize();
}

// The chart's own value is the X input of the first curve, so it takes the same path as the
// sub-inputs.
void TKXXYChart::SetValue(double value) {
    TKXElement::SetValue(value);
    InputChanged();
}

void TKXXYChart::InputChanged() {
    SetChanged(true);
    sampler_.InputChanged();
}

TKXXYChart::~TKXXYChart() = default;

// Brings the rows sampled since the last call into the store and, unless paused, onto the screen.
// Pause, Resume and SaveCsv call it too, so that they work on the latest data.
void TKXXYChart::Flush() {
    const TChartSampler::TTaken taken = sampler_.Take();
    // The clearing comes before the append; the other way round it would wipe the rows that have
    // just been taken.
    if (taken.Cleared) {
        ClearView();
    }
    const std::vector<double>& rows = *taken.Rows;
    if (rows.empty()) {
        return;
    }
    // The rows lie one after another in a flat vector, so the number of rows is its size divided
    // by the width of one.
    store_.Append(rows.data(), rows.size() / store_.RowWidth());
    if (paused_) {
        return;
    }
    // A zoomed plot keeps its span, but the new points within it are still drawn.
    if (!plot_->Zoomed()) {
        ApplyView();
    }
    plot_->RequestReplot();
}

// Runs at every refresh tick once a value has arrived; Changed stays set, so the samples of
// quiet inputs still reach the chart.
void TKXXYChart::UpdateDisplay() {
    Flush();
}

// The sampler is emptied as well as the store; otherwise rows still waiting there could appear in
// the cleared chart at the next Flush.
void TKXXYChart::ResetValue() {
    sampler_.Reset();
    ClearView();
}

// Empties the store and also ends a pause and a zoom, since both refer to points that no longer
// exist. An infinite limit means that the plot shows everything.
void TKXXYChart::ClearView() {
    store_.Clear();
    paused_ = false;
    pausedAt_ = std::numeric_limits<double>::infinity();
    plot_->ShowUntil(pausedAt_);
    plot_->SetZoomed(false);
    ApplyView();
    plot_->RequestReplot();
}

void TKXXYChart::StreamStart() {
    // Each new row wakes a refresh tick that runs only when something came.
    TTerminal* terminal = WS().Terminal;
    // The sampler is given the period here. Without a terminal there is no tick demand to raise,
    // so it gets null.
    sampler_.Start(FPeriod, terminal != nullptr ? &terminal->TickDemand() : nullptr);
}

void TKXXYChart::StreamStop() {
    sampler_.Stop();
}

void TKXXYChart::DeviceLost() {
    sampler_.DeviceLost();
}

void TKXXYChart::DeviceBack() {
    sampler_.DeviceBack();
}

double TKXXYChart::ShownUntil() const {
    return pausedAt_;
}

// Copies the fixed-size flags into the vector form that CurvesExtent takes.
std::vector<bool> TKXXYChart::ActiveCurves() const {
    return std::vector<bool>(FActive.begin(), FActive.end());
}

// Sets the visible span from the fixed ranges or, with automatic scaling, from the points. It does
// not check for a zoom itself, so callers that must keep one check Zoomed() first.
void TKXXYChart::ApplyView() {
    // A range may be entered with Min above Max, since only equal or non-finite ends are refused.
    // Min 10 and Max -10 are therefore shown as -10 to 10.
    double x0 = std::min(FXRange.Min(), FXRange.Max());
    double x1 = std::max(FXRange.Min(), FXRange.Max());
    double y0 = std::min(FYRange.Min(), FYRange.Max());
    double y1 = std::max(FYRange.Min(), FYRange.Max());
    TXYExtent extent;
    // Only active curves count, and only points up to the pause, so rows arriving meanwhile do not
    // shift a paused view. If no extent is found, the fixed range from above remains.
    if (FAutoScale && CurvesExtent(store_, ActiveCurves(), extent, ShownUntil())) {
        x0 = extent.XMin;
        x1 = extent.XMax;
        y0 = extent.YMin;
        y1 = extent.YMax;
        Widen(x0, x1);
        Widen(y0, y1);
    }
    plot_->ShowSpan(x0, x1, y0, y1);
}

void TKXXYChart::Unzoom() {
    plot_->SetZoomed(false);
    ApplyView();
    plot_->RequestReplot();
}

void TKXXYChart::Pause() {
    if (paused_) {
        return;
    }
    // Flush runs while paused_ is still false, so everything sampled up to this moment is drawn
    // before the picture stops.
    Flush();
    paused_ = true;
    // Column 0 of the newest row becomes the limit of what is shown. With an empty store the limit
    // is minus infinity, so rows that arrive during the pause stay out of sight.
    pausedAt_ = store_.Empty() ? -std::numeric_limits<double>::infinity()
                               : store_.Value(store_.Size() - 1, 0);
    plot_->ShowUntil(pausedAt_);
    plot_->RequestReplot();
}

void TKXXYChart::Resume() {
    if (!paused_) {
        return;
    }
    // Cleared before Flush, which would otherwise store the new rows and return without drawing.
    paused_ = false;
    pausedAt_ = std::numeric_limits<double>::infinity();
    plot_->ShowUntil(pausedAt_);
    Flush();
    // Flush returns early when no new row is waiting, but rows stored during the pause have yet to
    // be shown, so the view is fitted and drawn here in any case.
    if (!plot_->Zoomed()) {
        ApplyView();
    }
    plot_->RequestReplot();
}

// The caller owns the menu. It receives paused_ as a value, so it reflects the state at the time
// it is created and has to be built afresh for each opening.
QMenu* TKXXYChart::CreateContextMenu() {
    return CreateChartMenu(
        this, {.Paused = paused_,
               .Unzoom = [this] { Unzoom(); },
               .Pause = [this] { Pause(); },
               .Resume = [this] { Resume(); },
               .SaveCsv =
                   [this] {
                       AskAndSaveCsv(
                           this,
                           ProposedCsvPath(WS().Panel.ProjectDir(), GetDenom(), "XY-Diagramm"),
                           [this](const QString& path) { return SaveCsv(path); });
                   }});
}

// Writes the active curves and returns the result of WriteCsvFile. The pause limit is not applied:
// rows that came in during a pause are handed over with the rest of the store.
bool TKXXYChart::SaveCsv(const QString& path) {
    Flush();
    std::vector<TXYCsvCurve> curves;
    for (int c = 0; c < kCurves; ++c) {
        if (!GetActive(c)) {
            continue;
        }
        // Columns are named by the input's source. Only an empty one falls back to the fixed
        // title, for example "X-Eingang" for input 0.
        const std::string x = GetInput(2 * c);
        const std::string y = GetInput(2 * c + 1);
        curves.push_back({static_cast<size_t>(c), x.empty() ? CsvInputName(2 * c) : x,
                          y.empty() ? CsvInputName(2 * c + 1) : y});
    }
    return WriteCsvFile(this, path, [&](std::ostream& out) {
        WriteXYCsv(out, store_, curves, DecimalSeparator());
    });
}

TKXElement* TKXXYChart::InputElement(int i) const {
    if (i == 0) {
        // The chart itself is input 0. The cast is needed because this const lookup also serves
        // SetInput, which changes the element.
        return const_cast<TKXXYChart*>(this);
    }
    if (i < 1 || i >= 2 * kCurves) {
        return nullptr;
    }
    // Shifted by one because input 0 has no entry here: input 3 is subInputs_[2]. The entry is
    // null until the constructor has filled it.
    return subInputs_[static_cast<size_t>(i - 1)];
}

std::string TKXXYChart::GetInput(int i) const {
    const TKXElement* input = InputElement(i);
    // An input out of range or not yet created reads as an empty text.
    return input != nullptr ? input->GetSource() : std::string();
}

std::string TKXXYChart::GetInputError(int i) const {
    const TKXElement* input = InputElement(i);
    return input != nullptr ? input->CompileError : std::string();
}

// Sets the source of one input and renames the curves, as the legend is made from the sources. An
// index out of range changes no source.
void TKXXYChart::SetInput(int i, const std::string& source) {
    if (i == 0) {
        SetSource(source);
    } else if (TKXElement* input = InputElement(i)) {
        input->SetSource(source);
        RefreshEditComp();
    }
    NameCurves();
}

// The legend names each curve by its two inputs, "#5 / #6".
void TKXXYChart::NameCurves() {
    // The constructor fills the slots in order, so once the last one is set, all of them are.
    if (subInputs_.back() == nullptr) {
        return;  // still being built
    }
    for (int c = 0; c < kCurves; ++c) {
        std::string x = GetInput(2 * c);
        std::string y = GetInput(2 * c + 1);
        plot_->SetCurveName(c, Q(x) + QStringLiteral(" / ") + Q(y));
    }
    plot_->RequestReplot();
}

bool TKXXYChart::GetActive(int curve) const {
    return curve >= 0 && curve < kCurves && FActive[static_cast<size_t>(curve)];
}

// Shows or hides a curve without taking its inputs from the sampler. With automatic scaling the
// view is fitted again, because the extent covers active curves only.
void TKXXYChart::SetActive(int curve, bool active) {
    if (curve < 0 || curve >= kCurves) {
        return;
    }
    FActive[static_cast<size_t>(curve)] = active;
    plot_->SetCurveVisible(curve, active);
    if (!plot_->Zoomed()) {
        ApplyView();
    }
    plot_->RequestReplot();
    RefreshEditComp();
}

TColor TKXXYChart::GetCurveColor(int curve) const {
    return curve >= 0 && curve < kCurves ? FCurveColors[static_cast<size_t>(curve)] : 0;
}

void TKXXYChart::SetCurveColor(int curve, TColor color) {
    if (curve < 0 || curve >= kCurves) {
        return;
    }
    FCurveColors[static_cast<size_t>(curve)] = color;
    plot_->SetCurveColor(curve, color);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TKXXYChart::ShowCompileState() {
    // Has to stay a named local: it lives until the end of the method and so spans the base call,
    // whereas an unnamed temporary would be gone before that call.
    const TCombinedCompileState combined(
        *this, std::vector<const TKXElement*>(subInputs_.begin(), subInputs_.end()));
    TKXElement::ShowCompileState();
}

void TKXXYChart::SetPeriod(double seconds) {
    // std::clamp passes NaN through, because every comparison with it is false, so NaN is caught
    // first and leaves the old period in place. Infinity is clamped to the maximum.
    if (!std::isnan(seconds)) {
        FPeriod = std::clamp(seconds, TChartElement::kMinPeriod, TChartElement::kMaxPeriod);
    }
    // Only the replay window is adjusted here; the period itself reaches the sampler in
    // StreamStart.
    sampler_.SetReplayWindow(FPeriod * FPointCount);
    RefreshEditComp();
}

void TKXXYChart::SetPointCount(int32_t count) {
    // At least one point is kept. The store, the replay window and the view all depend on the
    // count and are updated in turn.
    FPointCount = std::clamp(count, 1, kMaxPointCount);
    store_.SetCapacity(static_cast<size_t>(FPointCount));
    sampler_.SetReplayWindow(FPeriod * FPointCount);
    if (!plot_->Zoomed()) {
        ApplyView();
    }
    plot_->RequestReplot();
    RefreshEditComp();
}

void TKXXYChart::SetStyle(int32_t style) {
    // Every value other than kDots becomes kLine, so an unknown number still gives a valid style.
    FStyle = style == kDots ? kDots : kLine;
    plot_->SetDots(FStyle == kDots);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TKXXYChart::SetAutoScale(bool automatic) {
    FAutoScale = automatic;
    // Choosing the scaling ends a zoom, so that the new choice is visible at once.
    plot_->SetZoomed(false);
    ApplyView();
    plot_->RequestReplot();
    RefreshEditComp();
}

// As the gauge's scale: equal or non-finite ends are refused, and the panel says so.
void TKXXYChart::SetRangeEnd(TScaleRange& range, bool low, double v) {
    // An edit in the panel drops a held minimum before the new value is tried, and once more if it
    // is refused. Calls from elsewhere leave it in place.
    if (EditedInPanel(this)) {
        range.DropHeldMin();
    }
    // Here low selects the end to set. On refusal the method returns before view and plot are
    // touched, and the user is told only if the value came from the panel.
    if (!(low ? range.SetMin(v) : range.SetMax(v))) {
        if (EditedInPanel(this)) {
            range.DropHeldMin();
            TellRefused(this, QCoreApplication::translate("melvort::TKXXYChart", kEqualEnds));
        }
        return;
    }
    if (!plot_->Zoomed()) {
        ApplyView();
    }
    plot_->RequestReplot();
    RefreshEditComp();
}

void TKXXYChart::SetXMin(double v) {
    SetRangeEnd(FXRange, true, v);
}

void TKXXYChart::SetXMax(double v) {
    SetRangeEnd(FXRange, false, v);
}

void TKXXYChart::SetYMin(double v) {
    SetRangeEnd(FYRange, true, v);
}

void TKXXYChart::SetYMax(double v) {
    SetRangeEnd(FYRange, false, v);
}

void TKXXYChart::SetXDivisions(int32_t count) {
    FXDivisions = std::clamp(count, 1, TChartElement::kMaxDivisions);
    // The plot takes both counts together, so the unchanged one is passed along.
    plot_->SetTickCounts(FXDivisions, FYDivisions);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TKXXYChart::SetYDivisions(int32_t count) {
    FYDivisions = std::clamp(count, 1, TChartElement::kMaxDivisions);
    plot_->SetTickCounts(FXDivisions, FYDivisions);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TKXXYChart::SetCurveBackColor(TColor color) {
    FCurveBackColor = color;
    plot_->SetCurveBackground(color);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TKXXYChart::SetShowName(bool show) {
    FShowName = show;
    UpdateCaption();
    RefreshEditComp();
}

bool TKXXYChart::GetShowLegend() const {
    // The plot holds this flag; the chart has no copy that could differ from it.
    return plot_->LegendShown();
}

void TKXXYChart::SetShowLegend(bool show) {
    plot_->SetLegendShown(show);
    plot_->RequestReplot();
    RefreshEditComp();
}

void TKXXYChart::UpdateCaption() {
    TCaptionParts parts;
    parts.Name = GetDenom();
    parts.ShowName = FShowName;
    // Only the name is filled in, so the caption shows neither sources nor a unit. The height is
    // kept for PanelResize, which is called directly because the plot must move even though the
    // element's size stays the same.
    captionHeight_ = ApplyCaption(caption_, HasCaption(parts), Q(CaptionText(parts)));
    PanelResize();
}

void TKXXYChart::SourceChanged() {
    UpdateCaption();
}

void TKXXYChart::PanelResize() {
    PlaceCaptionAndPlot(caption_, captionHeight_, plot_, size(), GetFrameWidth());
}

void TKXXYChart::SetBckGndColor(TColor color) {
    // The plot covers the element's inside, so it needs the colour too; the base class alone would
    // not change what is seen there.
    plot_->SetPlotBackground(color);
    plot_->RequestReplot();
    TKXElement::SetBckGndColor(color);
}

TKXElement* TKXXYChart::Clone() {
    return CloneByFileSet();
}

namespace {

// Binds one input index to a getter and setter pair, since the property list knows nothing of
// indices. The index is captured by value, as the accessor outlives this call. The two functions
// below do the same for a curve's flag and colour.
TAccessor<std::string> InputAccess(int i) {
    using C = TKXXYChart;
    return Bind<C>([i](C& c) { return c.GetInput(i); },
                   [i](C& c, const std::string& v) { c.SetInput(i, v); });
}

TAccessor<bool> ActiveAccess(int curve) {
    using C = TKXXYChart;
    return Bind<C>([curve](C& c) { return c.GetActive(curve); },
                   [curve](C& c, bool v) { c.SetActive(curve, v); });
}

TAccessor<TColor> CurveColorAccess(int curve) {
    using C = TKXXYChart;
    return Bind<C>([curve](C& c) { return c.GetCurveColor(curve); },
                   [curve](C& c, TColor v) { c.SetCurveColor(curve, v); });
}

std::string CurveKey(int curve, const char* what) {
    // Keys count curves from 1: curve 0 with "SourceX" gives "curve1SourceX". Existing files are
    // read by these names, so they must stay as they are.
    return "curve" + std::to_string(curve + 1) + what;
}

// Curve k's rows: its X input with the "Aktiv" flag, then its Y input.
void DeclareCurveInputs(TPropertyList& list, int curve) {
    using C = TKXXYChart;
    // The curve with index 1 gets inputs 2 and 3.
    const int x = 2 * curve;
    list.Property(InputAccess(x), ActiveAccess(curve))
        .Row<TEEEEingangUAuswahl>()
        .Key<TFLEString>(0, CurveKey(curve, "SourceX"))
        .KeyOf<1, TFLEBool>(3, CurveKey(curve, "Active"))
        .OnRow<TEEEEingangUAuswahl>([x](TEEEEingangUAuswahl& row) {
            SetInputRowTitle(row.TitleLabel, x);
            // Each row asks for the error of its own input, so a mistake in one source appears
            // beside that source and not at the chart as a whole.
            row.Error = [x](TFileObject& object) {
                return dynamic_cast<C&>(object).GetInputError(x);
            };
            SetSourceText(row.Check, "melvort::TKXXYChart",
                          QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Aktiv"));
        });
    list.Property(InputAccess(x + 1))
        .Row<TEEEEingang>()
        .Key<TFLEString>(0, CurveKey(curve, "SourceY"))
        .OnRow<TEEEEingang>([x](TEEEEingang& row) {
            SetInputRowTitle(row.TitleLabel, x + 1);
            row.Error = [x](TFileObject& object) {
                return dynamic_cast<C&>(object).GetInputError(x + 1);
            };
        });
}

}  // namespace

void TKXXYChart::DeclareProperties(TPropertyList& list) {
    list.SetTextContext("melvort::TKXXYChart");
    using C = TKXXYChart;
    list.Title(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "XY-Diagramm"));
    list.Line();
    TCaptionGroup{.ShowName = Bind<C>(&C::GetShowName, &C::SetShowName), .TextsAt = 0, .FlagsAt = 2}
        .DeclareName(list);
    for (int curve = 0; curve < kCurves; ++curve) {
        DeclareCurveInputs(list, curve);
    }
    list.Property(Bind<C>(&C::GetShowLegend, &C::SetShowLegend))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Legende"),
                              QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Zeigen"))
        .Key<TFLEBool>(2, "showLegend");
    list.Line();
    DeclareBounds(list, 1);
    list.Line();
    list.Property(Bind<C>(&C::GetPeriod, &C::SetPeriod))
        .Row<TEEERealFeld>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Abtastperiode/Sek"))
        .Key<TFLEReal>(4, "dutycycle");
    list.Property(Bind<C>(&C::GetPointCount, &C::SetPointCount))
        .Row<TEEEIntFeld>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Anzahl Punkte"))
        .Key<TFLEInteger>(4, "pointCount");
    // The panel texts and the file names share one order, so that an index means the same style in
    // both.
    list.Property(Bind<C>(&C::GetStyle, &C::SetStyle))
        .Row<TEEEAuswahlbox>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Darstellung"),
                             TSourceList{QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Linie"),
                                         QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Punkte")})
        .Key<TFLEEnum>(4, "style", std::vector<std::string>{"line", "dots"});
    list.Line();
    list.Property(Bind<C>(&C::GetAutoScale, &C::SetAutoScale))
        .Row<TEEEAuswahlFeld>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Skalierung"),
                              QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Automatisch"))
        .Key<TFLEBool>(4, "autoScale");
    // Each end has its own setter and key. Both setters go through SetRangeEnd, which tests the
    // new end against the other one.
    list.Property(Bind<C>(&C::GetXMin, &C::SetXMin), Bind<C>(&C::GetXMax, &C::SetXMax))
        .Row<TEEERealPaar>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Skala X"),
                           QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Min"),
                           QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Max"))
        .Key<TFLEReal>(4, "scaleXMin")
        .KeyOf<1, TFLEReal>(4, "scaleXMax");
    list.Property(Bind<C>(&C::GetYMin, &C::SetYMin), Bind<C>(&C::GetYMax, &C::SetYMax))
        .Row<TEEERealPaar>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Skala Y"),
                           QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Min"),
                           QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Max"))
        .Key<TFLEReal>(4, "scaleYMin")
        .KeyOf<1, TFLEReal>(4, "scaleYMax");
    list.Line();
    // Unlike the scale ends, the two divisions are saved together under one key.
    list.Property(Bind<C>(&C::GetXDivisions, &C::SetXDivisions),
                  Bind<C>(&C::GetYDivisions, &C::SetYDivisions))
        .Row<TEEEIntPaar>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Skalenteilung"),
                          QT_TRANSLATE_NOOP("melvort::TKXXYChart", "X"),
                          QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Y"))
        .KeyOfAll<TFLEIntXY>(4, "spacing");
    list.Line();
    DeclareBackground(list, 4);
    list.Property(Bind<C>(&C::GetCurveBackColor, &C::SetCurveBackColor))
        .Row<TEEEFarbe>(QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Kurvenhintergrund"))
        .Key<TFLEColor>(4, "curveBackColor");
    for (int curve = 0; curve < kCurves; ++curve) {
        // The title counts from 1 like the keys: curve 0 is shown as "Farbe Kurve 1" and saved as
        // "curve1Color".
        list.Property(CurveColorAccess(curve))
            .Row<TEEEFarbe>(TNumberedSource{
                QT_TRANSLATE_NOOP("melvort::TKXXYChart", "Farbe Kurve %1"), curve + 1})
            .Key<TFLEColor>(5, CurveKey(curve, "Color"));
    }
    DeclareFrame(list, 6);
    list.Line();
    // The text names the largest number of points, so it has to follow kMaxPointCount, to which
    // SetPointCount clamps.
    list.Description(
        200, QT_TRANSLATE_NOOP(
                 "melvort::TKXXYChart",
                 "Zeichnet einen Wert über einem anderen auf: je Kurve werden X-Eingang und "
                 "Y-Eingang in Intervallen definiert in \"Abtastperiode\" (in Sekunden) "
                 "gemeinsam abgetastet und als Punkt (x, y) eingetragen. Es bleiben die "
                 "letzten \"Anzahl Punkte\" Punkte (höchstens 1000000); der neueste ist mit "
                 "einem Ring markiert. Ein Wert, der keine Zahl ist, unterbricht die Linie.\n"
                 "Bsp: X-Eingang \"#5\", Y-Eingang \"#6\" zeichnet eine Lissajous-Figur, wenn "
                 "#5 und #6 Sinuswerte verschiedener Frequenz sind"));
    list.Line();
}

}  // namespace melvort
