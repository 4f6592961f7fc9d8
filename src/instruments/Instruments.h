#pragma once

namespace melvort {

class TElementClasses;

// Registers every instrument class in start-up order. The element framework knows no
// instrument; whoever makes the workspace registers them right after.
void RegisterElementClasses(TElementClasses& classes);

}  // namespace melvort
