#pragma once

#include <atomic>

#include "core/ElementCore.h"

namespace melvort::bench {

// Counts the values that reach it on the panel's one counter. Only the decoding thread
// writes it, under the decode lock, so the count is a plain load and store; one counter for
// all elements keeps the measuring from touching a line of its own in every element.
class CountingElement : public TKXElementCore {
  public:
    explicit CountingElement(std::atomic<long>& counter) : received_(counter) {}
    void SetValue(double v) override {
        received_.store(received_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        TKXElementCore::SetValue(v);
    }

  private:
    std::atomic<long>& received_;
};

}  // namespace melvort::bench
