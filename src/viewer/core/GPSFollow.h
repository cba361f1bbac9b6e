#pragma once
// Keeping the GPS position in view: when the point comes within 50 map units
// of the view's left or top edge, or within 50 pixels of its right or bottom
// edge, the view is centred on it again.  Integer arithmetic throughout, so
// the view lands where it always has.

#include <cstdint>
#include <optional>

#include "base/Geometry.h"

namespace kartolo {

// The new view origin, or none while the point is well inside the view.
// `origin` is the view's top-left map point, `point` the position in map
// units, width and height the map's size in pixels, scale in percent.
std::optional<TPoint> FollowViewOrigin(TPoint origin, TPoint point, int32_t width, int32_t height, int32_t scale);

}  // namespace kartolo
