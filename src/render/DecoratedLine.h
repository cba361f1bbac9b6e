#pragma once
// A line drawn as a chain of copies of a symbol, each segment in its own
// rotated frame and clipped to a band around the segment.  The chain runs on
// around corners: the part of a symbol that sticks out past a segment's end
// starts the next segment.

#include <cstdint>
#include <span>

#include "base/Canvas.h"

namespace kartolo {

class TMapMark;

// `points` are device pixels; d is the scale in percent.  In constant-size
// mode the symbol keeps its natural size in pixels.  Leaves the clip of the
// last segment drawn and the identity transform.
void DrawDecoratedLine(Canvas& canvas, std::span<const TPoint> points, const TMapMark& symbol, double d,
                       bool constSize);

}  // namespace kartolo
