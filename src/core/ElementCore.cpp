#include "ElementCore.h"

#include "InputTranslator.h"

namespace melvort {

void TKXElementCore::SetValue(double value) {
    value_.store(value, std::memory_order_relaxed);
    isNumeric_.store(true, std::memory_order_relaxed);
    changed_.store(true, std::memory_order_release);
}

void TKXElementCore::SetString(std::string_view text) {
    {
        std::lock_guard lock(strLock_);
        strValue_.assign(text);
    }
    isNumeric_.store(false, std::memory_order_relaxed);
    changed_.store(true, std::memory_order_release);
}

void TKXElementCore::UpdateDisplay() {
    changed_.store(false, std::memory_order_release);
}

// Returns a copy, so the caller holds no lock while using the text.
std::string TKXElementCore::StrValue() const {
    std::lock_guard lock(strLock_);
    return strValue_;
}

void TKXElementCore::StoreValue(double value) {
    value_.store(value, std::memory_order_relaxed);
}

std::string TKXElementCore::DescribeCompileFailure(const TCompileFailure& failure) const {
    return DescribeFailure(Source, failure);
}

}  // namespace melvort
