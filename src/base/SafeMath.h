#pragma once
// Conversions from floating point to the 32-bit integers the model stores.
// The original arithmetic truncated towards zero; values beyond the 32-bit
// range (only damaged files produce them) are clamped instead of being
// undefined, and NaN becomes 0.

#include <cmath>
#include <cstdint>

namespace kartolo {

inline int32_t TruncToInt32(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

inline int32_t ClampToInt32(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// Products of coordinate differences: differences of 32-bit coordinates
// need 33 bits, their products 66.
using WideInt = __int128;

// The cross product (b - a) x (p - a): positive when p lies to the left of
// the direction a -> b in a y-up frame.
inline WideInt Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py)
{
    return WideInt(bx - ax) * (py - ay) - WideInt(by - ay) * (px - ax);
}

// The step of the crossing-number (even-odd) test: whether the horizontal
// ray to the right of p crosses the edge a-b, the edge taken half-open in y
// so that a vertex on the ray is counted once.  Exact, without a division.
inline bool RayCrossesEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py)
{
    if ((ay > py) == (by > py)) return false;
    // px < ax + (py - ay) (bx - ax) / (by - ay)
    WideInt left = WideInt(px - ax) * (by - ay);
    WideInt right = WideInt(py - ay) * (bx - ax);
    return by < ay ? right < left : left < right;
}

}  // namespace kartolo
