/*
 * Keeps the published index in one plain, unlocked variable, initially 0.
 */
#include "Accessors.h"

namespace melvort {
namespace {

int g_currentIndex = 0;

}  // namespace

int CurrentIndex() {
    return g_currentIndex;
}

void SetCurrentIndex(int index) {
    g_currentIndex = index;
}

}  // namespace melvort
