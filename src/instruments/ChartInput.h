#pragma once

#include <functional>
#include <vector>

#include "elements/Element.h"

namespace melvort {

// An input of a chart beyond the chart's own: a sub-element whose every value tells the chart
// (`changed`, in the receive thread), so that the chart moves its samples into the plot at
// the next refresh tick whichever input is fed, and wakes its resting sampler.
class TChartInput : public TKXElement {
    Q_OBJECT
  public:
    TChartInput(TKXElement* chart, std::function<void()> changed);
    void SetValue(double value) override;

  private:
    std::function<void()> changed_;
};

// The compile state of a chart with several inputs, put into the chart's own CompiledOk and
// InputEmpty while it lives, since the base paints from those two: all inputs empty is grey;
// each input compiled or empty, green; anything else, red.
class TCombinedCompileState {
  public:
    TCombinedCompileState(TKXElement& chart, const std::vector<const TKXElement*>& inputs);
    ~TCombinedCompileState();
    TCombinedCompileState(const TCombinedCompileState&) = delete;
    TCombinedCompileState& operator=(const TCombinedCompileState&) = delete;

  private:
    TKXElement& chart_;
    bool compiledOk_;
    bool inputEmpty_;
};

}  // namespace melvort
