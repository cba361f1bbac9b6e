#pragma once
// The compass rose in the bottom-right corner of a painted page, and the one
// process-wide switch that shows it on every page paint (off at start; the
// host turns it on and off).

#include <cstdint>

#include "base/Canvas.h"

namespace kartolo {

void SetCompassSwitch(bool on);
bool CompassSwitch();

inline constexpr TColor CompassNorthColor = 0x0000FF;  // red
inline constexpr TColor CompassSouthColor = 0xFF0000;  // blue

// The star and the letters N, S, W, O for a view of w × h pixels, red when
// the latitude at the bottom of the view is 0 or more, else blue.
void DrawCompass(Canvas& canvas, int32_t w, int32_t h, float bottomLatitude);

}  // namespace kartolo
