#pragma once
// Panning without painting the whole view again: the last picture moves by
// the pan, and only what it cannot give is painted.
//
// The pixel of a map point is trunc(d × (v − origin) × 0.01), which moves by
// whole pixels with the origin only when d × (the move) × 0.01 is a whole
// number; otherwise the view is painted whole.  Even then truncation turns
// at zero, so positions next to the old or the new origin (and values
// computed from them, such as the corner of a constant-size symbol or a
// caption's start) need not move with the rest, and objects that cross an
// edge of the view come into or go out of the culling.  The objects near the
// edges are therefore drawn for both views into recording canvases: one that
// does not draw the very same calls moved by the pan is painted again where
// it reaches (its box widened by its own reach).  The parts painted are the
// strips the move uncovers and those objects' boxes; everything else is the
// old picture, pixel for pixel what a whole paint gives.

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "render/PageContentJob.h"

namespace kartolo {

class TMapPage;
class TReachIndex;
class TReachMeasure;

struct TScrollPlan {
    // False: paint the whole view.
    bool Scrolls = false;
    // The old picture's pixel (x, y) is the new picture's (x + Dx, y + Dy).
    int32_t Dx = 0, Dy = 0;
    // Pixels of the new view to paint again.
    std::vector<TBox> Parts;
};

// `from` is the view of the last picture, `to` the new one; `reach` finds
// the objects by where they can draw at their scale, `measure` gives the
// reach of single objects.  No scroll when the index is not of the page as
// it is, and none when finding the parts would take past `deadline` (then
// painting whole is cheaper).
TScrollPlan PlanScroll(const TMapPage& page, const TContentView& from, const TContentView& to,
                       const TReachIndex& reach, TReachMeasure& measure,
                       std::chrono::steady_clock::time_point deadline);

}  // namespace kartolo
