// Whether a map object takes a map point: boxes, areas (even-odd) and the
// bands around the segments of a line.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/SafeMath.h"
#include "model/MapObject.h"

namespace kartolo {
namespace {

struct Point64 {
    int64_t X = 0;
    int64_t Y = 0;
};

// Lines narrower than 7 units are still easy to pick with a 3-unit band.
constexpr int32_t MinLineTolerance = 3;
constexpr int MinLineWidthForOwnTolerance = 7;

bool InRange(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }

bool InBox(const TBox& box, int64_t x, int64_t y, int64_t margin = 0)
{
    return InRange(x, int64_t(box.X) - margin, int64_t(box.X) + box.Width + margin) &&
           InRange(y, int64_t(box.Y) - margin, int64_t(box.Y) + box.Height + margin);
}

bool OnEdge(const Point64& a, const Point64& b, const Point64& p)
{
    return Cross(a.X, a.Y, b.X, b.Y, p.X, p.Y) == 0 && InRange(p.X, std::min(a.X, b.X), std::max(a.X, b.X)) &&
           InRange(p.Y, std::min(a.Y, b.Y), std::max(a.Y, b.Y));
}

// Even-odd rule with the outline itself counted as inside: an area is drawn
// with an outline in its own colour, so a click on that outline hits it.
template <class Corners>
bool InPolygon(const Corners& corners, const Point64& p)
{
    const size_t count = corners.size();
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Point64 a{corners[j].X, corners[j].Y};
        const Point64 b{corners[i].X, corners[i].Y};
        if (OnEdge(a, b, p)) return true;
        if (RayCrossesEdge(a.X, a.Y, b.X, b.Y, p.X, p.Y)) inside = !inside;
    }
    return inside;
}

int64_t Truncated(double v) { return int64_t(std::trunc(v)); }

// The rectangle around a segment at distance t on either side, ending at the
// two vertices, its corners truncated to whole units.
bool InBand(const TPoint& from, const TPoint& to, int32_t t, const Point64& p)
{
    const double dx = double(to.X) - from.X;
    const double dy = double(to.Y) - from.Y;
    const double s = std::sqrt(dx * dx + dy * dy);
    if (s == 0) return false;
    const double ox = t * dy / s;
    const double oy = t * dx / s;
    const std::array<Point64, 4> corners{{
        {Truncated(from.X + ox), Truncated(from.Y - oy)},
        {Truncated(from.X - ox), Truncated(from.Y + oy)},
        {Truncated(to.X - ox), Truncated(to.Y + oy)},
        {Truncated(to.X + ox), Truncated(to.Y - oy)},
    }};
    return InPolygon(corners, p);
}

bool NearSegmentBox(const TPoint& a, const TPoint& b, int32_t t, const Point64& p)
{
    return InRange(p.X, int64_t(std::min(a.X, b.X)) - t, int64_t(std::max(a.X, b.X)) + t) &&
           InRange(p.Y, int64_t(std::min(a.Y, b.Y)) - t, int64_t(std::max(a.Y, b.Y)) + t);
}

}  // namespace

bool TMapObject::Hit(int32_t x, int32_t y) const
{
    switch (m_type) {
    case ObjectBitmap:
    case ObjectSymbolRef:
        return InBox(Box(), x, y);
    case ObjectSymbolList:
        return HitSymbolList(x, y);
    case ObjectPolyline:
        return HitPolyline(x, y);
    default:
        return false;
    }
}

bool TMapObject::HitSymbolList(int32_t x, int32_t y) const
{
    if (!InBox(Box(), x, y)) return false;
    const TMapMark* mark = m_list.marks ? m_list.marks->Item(m_pictIndex) : nullptr;
    // Inside the box, so both offsets fit in 32 bits.
    return mark && mark->FigureAt(int32_t(int64_t(x) - m_x), int32_t(int64_t(y) - m_y)) >= 0;
}

bool TMapObject::HitPolyline(int32_t x, int32_t y) const
{
    if (LineWidth() == 0 && TopsCount() >= 3) return HitArea(x, y);
    if (TopsCount() >= 2) return HitLine(x, y);
    return false;
}

bool TMapObject::HitArea(int32_t x, int32_t y) const
{
    return InBox(Box(), x, y) && InPolygon(m_tops, Point64{x, y});
}

bool TMapObject::HitLine(int32_t x, int32_t y) const
{
    const int32_t t = LineWidth() >= MinLineWidthForOwnTolerance ? LineWidth() / 2 : MinLineTolerance;
    const Point64 p{x, y};
    if (!InBox(Box(), x, y, t)) return false;
    for (size_t i = 0; i + 1 < m_tops.size(); ++i) {
        const TPoint& a = m_tops[i];
        const TPoint& b = m_tops[i + 1];
        if (NearSegmentBox(a, b, t, p) && InBand(a, b, t, p)) return true;
    }
    return false;
}

}  // namespace kartolo
