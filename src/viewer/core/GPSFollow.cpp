#include "viewer/core/GPSFollow.h"

#include <algorithm>

namespace kartolo {
namespace {

int32_t ToInt32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

std::optional<TPoint> FollowViewOrigin(TPoint origin, TPoint point, int32_t width, int32_t height, int32_t scale)
{
    if (scale <= 0) return std::nullopt;
    // 64 bits so that a point near the ends of the map's range cannot overflow.
    const int64_t ox = origin.X, oy = origin.Y, gx = point.X, gy = point.Y, s = scale;
    const bool outside = gx < ox + 50 || gx > ox + (100 * int64_t(width) - 5000) / s || gy < oy + 50 ||
                         gy > oy + (100 * int64_t(height) - 5000) / s;
    if (!outside) return std::nullopt;
    return TPoint{ToInt32(gx - int64_t(width / 2) * 100 / s), ToInt32(gy - int64_t(height / 2) * 100 / s)};
}

}  // namespace kartolo
