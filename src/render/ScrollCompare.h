#pragma once
// Where the picture of a view moved by a pan differs from the picture of
// the new view: the pieces of a pan's plan that compare what objects draw
// in the two views (TScrollPlan).
//
// Drawing calls that are the old ones moved by the pan give the same pixels
// moved, with two exceptions the comparison knows of: a fill or a one-pixel
// line that the surface's edge cuts is scan-converted from where the cut
// falls, so it may differ near the cut.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "base/Geometry.h"

namespace kartolo {

class RecordingCanvas;

// The old picture's pixel p is the new picture's p + (Dx, Dy).
struct TPixelShift {
    int32_t Dx = 0, Dy = 0;
    TPoint Moved(TPoint p) const { return {p.X + Dx, p.Y + Dy}; }
};

// A box of pixels, inclusive, that grows by the points added.
struct TBounds {
    int64_t L = INT64_MAX, T = INT64_MAX, R = INT64_MIN, B = INT64_MIN;
    void Add(int64_t x, int64_t y) { L = std::min(L, x), T = std::min(T, y), R = std::max(R, x), B = std::max(B, y); }
    void Add(TPoint p, const TPixelShift& by) { Add(int64_t(p.X) + by.Dx, int64_t(p.Y) + by.Dy); }
    bool Empty() const { return L > R; }
};

// Collects the boxes to paint again, each widened on every side.
class TPartSink {
public:
    explicit TPartSink(std::vector<TBox>& out) : m_out(out) {}
    void Add(const TBounds& box, int64_t grow);

private:
    std::vector<TBox>& m_out;
};

// The segments of a line that the view's edge cuts in either position
// (`old` in the old view's pixels, `now` in the new one's), widened by the
// pen: an edge well inside both views is drawn the same moved.  `open`: no
// edge back to the start.  A closed outline counts as cut everywhere when
// its coordinates are too large to be scan-converted as they are.
void AddCutEdges(std::span<const TPoint> old, std::span<const TPoint> now, int32_t penWidth, const TPixelShift& shift,
                 TSize view, TPartSink& sink, bool open);

// Where, in pixels of the new view, two recordings of one object differ,
// widened by `pad`; false when they cannot be matched call for call.
bool DifferingBoxes(const RecordingCanvas& old, const RecordingCanvas& now, const TPixelShift& shift, int32_t pad,
                    TSize view, std::vector<TBox>& out);

}  // namespace kartolo
