#pragma once

#include <QString>
#include <string_view>

#include "core/CompileFailure.h"

namespace melvort {

// Why an input does not compile, as a sentence with the place where it failed (counted in
// characters from 1): "Kanal #1500 gibt es nicht (höchstens #999), Stelle 1", "Der Ausdruck
// endet zu früh". In the language installed now (context "CompileMessage"), German when none
// is; the tooltip and the property panel show it.
QString CompileMessage(std::string_view input, const TCompileFailure& failure);

}  // namespace melvort
