#pragma once

#include <string>

#include "Lists.h"

namespace melvort {

class TKXElementCore;

constexpr int kChannelCount = 1000;
constexpr int kConsoleChannel = 0;
// Channels below this number pass every port filter.
constexpr int kFirstFilteredChannel = 50;

// One channel of the device: last number and string received, and who reads and writes it.
struct TKanal {
    double NumValue = 0;
    std::string TextValue;
    TPtrList<TKXElementCore> Readers;  // registration order, each at most once
    TPtrList<TKXElementCore> Writers;
};

}  // namespace melvort
