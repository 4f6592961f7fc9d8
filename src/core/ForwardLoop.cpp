/*
 * Compiles the input and output sources of an in/out element on two temporary elements and looks
 * for the output's channel among those the input reads.
 */
#include "ForwardLoop.h"

#include <algorithm>

#include "ElementCore.h"
#include "InputTranslator.h"

namespace melvort {

std::optional<int32_t> ForwardLoopChannel(std::string_view inSource, std::string_view outSource) {
    TKXElementCore in;
    in.Source = inSource;
    in.InputKind = kInputOutput;
    TKXElementCore out;
    out.Source = outSource;
    out.InputKind = kOutput;
    TInputTranslator translator;
    translator.Translate(in);
    translator.Translate(out);
    // OutChannel is compared only once both sources compiled and the output is not empty.
    if (!in.CompiledOk || !out.CompiledOk || out.InputEmpty) {
        return std::nullopt;
    }
    const bool readsOwnOutput =
        std::find(in.Channels.begin(), in.Channels.end(), out.OutChannel) != in.Channels.end();
    return readsOwnOutput ? std::optional<int32_t>(out.OutChannel) : std::nullopt;
}

}  // namespace melvort
