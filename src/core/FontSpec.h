#pragma once

#include <cstdint>
#include <string>

namespace melvort {

// Colour as $00BBGGRR: red in the low byte, green in the middle, blue in the third byte.
using TColor = uint32_t;

// A font as the elements store it and the project file writes it.
struct TFontSpec {
    std::string Name = "DejaVu Sans";
    int Size = 10;
    TColor Color = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TFontSpec&) const = default;
};

}  // namespace melvort
