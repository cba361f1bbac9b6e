// Which network object lies under a map point.

#include <cmath>

#include "base/SafeMath.h"
#include "model/MapMark.h"
#include "networks/MapComm.h"

namespace kartolo {
namespace {

// Thin lines are still easy to pick with a 3-unit band on either side.
constexpr int32_t MinHalfBand = 3;
constexpr int32_t MinWidthForOwnBand = 7;

// Edges included; `margin` widens every side.
bool InBox(const TBox& box, int32_t x, int32_t y, int32_t margin = 0)
{
    return int64_t(x) >= int64_t(box.X) - margin && int64_t(x) <= int64_t(box.X) + box.Width + margin &&
           int64_t(y) >= int64_t(box.Y) - margin && int64_t(y) <= int64_t(box.Y) + box.Height + margin;
}

struct Corner {
    int64_t X, Y;
};

int Side(const Corner& a, const Corner& b, int64_t x, int64_t y)
{
    const WideInt cross = Cross(a.X, a.Y, b.X, b.Y, x, y);
    return (cross > 0) - (cross < 0);
}

// The rectangle whose centre line is the segment and whose half width is b,
// corners truncated.  Its outline counts as inside, so a line is hit within
// b units on either side.  A segment of zero length has no rectangle.
bool InBand(const TMapCommNode& from, const TMapCommNode& to, int32_t b, int32_t x, int32_t y)
{
    const double dx = double(to.X()) - from.X();
    const double dy = double(to.Y()) - from.Y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return false;
    const double ox = b * dy / length;
    const double oy = -b * dx / length;
    auto corner = [](double cx, double cy) { return Corner{int64_t(std::trunc(cx)), int64_t(std::trunc(cy))}; };
    const Corner corners[4] = {corner(from.X() + ox, from.Y() + oy), corner(from.X() - ox, from.Y() - oy),
                               corner(to.X() - ox, to.Y() - oy), corner(to.X() + ox, to.Y() + oy)};
    // Convex: inside when no edge has the point on its other side.
    bool left = false, right = false;
    for (int i = 0; i < 4; ++i) {
        const int side = Side(corners[i], corners[(i + 1) % 4], x, y);
        left |= side > 0;
        right |= side < 0;
    }
    return !(left && right);
}

}  // namespace

bool TMapComm::Hit(int32_t x, int32_t y) const
{
    if (m_nodes.empty()) return false;
    return IsSymbol() ? HitSymbol(x, y) : HitLine(x, y);
}

bool TMapComm::HitSymbol(int32_t x, int32_t y) const
{
    if (!InBox(Box(), x, y)) return false;
    const TMapMark* mark = Mark();
    // Inside the box, so both offsets from node 0 fit in 32 bits.
    return mark && mark->FigureAt(int32_t(int64_t(x) - m_nodes[0]->X()), int32_t(int64_t(y) - m_nodes[0]->Y())) >= 0;
}

bool TMapComm::HitLine(int32_t x, int32_t y) const
{
    const int32_t b = m_width < MinWidthForOwnBand ? MinHalfBand : m_width / 2;
    // The bands reach b beyond the node box; testing the bare box would make
    // a horizontal or vertical line all but impossible to pick.
    if (!InBox(Box(), x, y, b)) return false;
    for (size_t i = 0; i + 1 < m_nodes.size(); ++i)
        if (InBand(*m_nodes[i], *m_nodes[i + 1], b, x, y)) return true;
    return false;
}

}  // namespace kartolo
