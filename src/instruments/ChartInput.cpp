/*
 * Passes each value of a chart's extra input on to the chart, and lets the joint compile state of
 * several inputs replace the chart's own while a TCombinedCompileState lives.
 */
#include "ChartInput.h"

namespace melvort {

TChartInput::TChartInput(TKXElement* chart, std::function<void()> changed)
    : TKXElement(chart), changed_(std::move(changed)) {
    InputKind = kNumericInput;
    InDisplayList = false;
}

void TChartInput::SetValue(double value) {
    TKXElement::SetValue(value);
    changed_();
}

TCombinedCompileState::TCombinedCompileState(TKXElement& chart,
                                             const std::vector<const TKXElement*>& inputs)
    : chart_(chart), compiledOk_(chart.CompiledOk), inputEmpty_(chart.InputEmpty) {
    bool allEmpty = chart.InputEmpty;
    // An empty input counts as good: one compiled and one empty give CompiledOk, while all empty
    // clear it and set InputEmpty.
    bool allGood = chart.CompiledOk || chart.InputEmpty;
    for (const TKXElement* input : inputs) {
        allEmpty = allEmpty && input->InputEmpty;
        allGood = allGood && (input->CompiledOk || input->InputEmpty);
    }
    chart.CompiledOk = allGood && !allEmpty;
    chart.InputEmpty = allEmpty;
}

TCombinedCompileState::~TCombinedCompileState() {
    chart_.CompiledOk = compiledOk_;
    chart_.InputEmpty = inputEmpty_;
}

}  // namespace melvort
