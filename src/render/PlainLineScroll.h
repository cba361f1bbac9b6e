#pragma once
// Where a plain line (one solid pen along its vertices, a network line's
// node markers) draws differently in a view moved by a pan, found from its
// vertices without drawing it.
//
// A vertex's pixel moves with the pan unless it lies between the old and
// the new origin (truncation turns at zero); a one-pixel line is stepped
// from where the surface's edge cuts it; a marker that an edge cuts is
// scan-converted from the cut.  Only the segments near those places are
// turned into pixels, so a line across the whole view costs a walk over its
// vertices.  The boxes are those the comparison of the two drawings gives
// (ScrollCompare), each changed vertex on its own and widened only by the
// pen, which is all a segment can reach.

#include <cstdint>

#include "render/PageContentJob.h"
#include "render/ScrollCompare.h"

namespace kartolo {

class TMapComm;
class TMapObject;

struct TScrollViews {
    TContentView From, To;
    TPixelShift Shift;
};

enum class TLineScroll {
    Compared,        // the boxes where it differs are in the sink
    DrawnInOneView,  // culled in one view only: its whole reach differs
    Unknown          // not a plain line, or too far out to reason about
};

TLineScroll ComparePlainLine(const TMapComm& line, const TScrollViews& views, TPartSink& sink);
TLineScroll ComparePlainLine(const TMapObject& line, const TScrollViews& views, TPartSink& sink);

}  // namespace kartolo
