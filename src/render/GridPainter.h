#pragma once
// The coordinate grid of a page view, in integer arithmetic: a dotted black
// line for every grid step (only every tenth below scale 100), every tenth
// line solid, and a label beside each line.

#include <cstdint>

#include "base/Canvas.h"

namespace kartolo {

class TMapPage;

// Bits 0-7 of a page's grid label word: labels shown; bits 8-15: their kind.
namespace GridLabelKind {
inline constexpr int32_t Metre = 0;
inline constexpr int32_t Degree = 1;
}  // namespace GridLabelKind

struct TGridView {
    int32_t Ox = 0, Oy = 0;
    // Pixels of the view and its extent in map units.
    int32_t W = 0, H = 0;
    int64_t UnitsW = 0, UnitsH = 0;
    int32_t Scale = 100;
};

// Draws with the page's grid step, labels and geographic reference; nothing
// for a step of 0 or less.
void DrawGrid(const TMapPage& page, Canvas& canvas, const TGridView& view);

}  // namespace kartolo
