#pragma once

#include <cstdint>
#include <vector>

namespace melvort {

// Growable arrays of integers and of object references: Add appends, Clear empties,
// items are read by index.
using TIntList = std::vector<int32_t>;

template <class T>
using TPtrList = std::vector<T*>;

}  // namespace melvort
