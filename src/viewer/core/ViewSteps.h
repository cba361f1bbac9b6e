#pragma once
// The view commands every map viewer has, as numbers: the scale that shows a
// page's whole content, a pan by a tenth of the view, a scale typed into the
// scale box, and the length the scale bar shows.  The window applies them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Geometry.h"

namespace kartolo {

// The largest scale box item at which a content box of `content` map units
// fits into width × height pixels; the smallest item when none does.
int FitScaleItem(TSize content, int32_t widthPx, int32_t heightPx);

// The view origin moved by a tenth of the view's width (dx = ±1) or height
// (dy = ±1) at `scale` percent.
TPoint PannedOrigin(TPoint origin, int32_t scale, int32_t widthPx, int32_t heightPx, int dx, int dy);

// A scale typed into the box: a whole number from the smallest item to the
// largest, nothing else (the box then shows the scale it had).
std::optional<int32_t> TypedScale(std::string_view text);

struct TScaleBar {
    int32_t Metres = 0;  // 1, 2 or 5 times a power of ten
    int32_t Pixels = 0;  // 0 when no round length fits
};

// The longest round length in metres that takes at most `maxPixels` on a
// page of `discret` centimetres per map unit shown at `scale` percent.
TScaleBar ScaleBarFor(int32_t discret, int32_t scale, int32_t maxPixels);

}  // namespace kartolo
