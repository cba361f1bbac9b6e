#pragma once
// Drawing a symbol figure by figure at an offset in symbol units and a scale
// in percent.

#include <cstdint>

#include "base/Canvas.h"

namespace kartolo {

class TMapMark;

enum class SymbolMode : int32_t {
    // Constant-size line decorations: a line figure of pen width 0 still
    // draws its one pixel.
    Decoration = 0,
    // Everything else: a line figure whose pen comes out 0 pixels wide is
    // left out.
    Normal = 1,
};

// Every point (x, y) of a figure lands on (trunc(d × (ox + x) × 0.01),
// trunc(d × (oy + y) × 0.01)).
void DrawSymbol(const TMapMark& symbol, Canvas& canvas, int32_t ox, int32_t oy, double d,
                SymbolMode mode);

}  // namespace kartolo
