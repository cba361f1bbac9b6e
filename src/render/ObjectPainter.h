#pragma once
// Drawing one map object for a view: an origin in map units, a scale in
// percent and a view size in pixels.

#include <cstdint>

#include "base/Canvas.h"

namespace kartolo {

class TMapObject;

inline constexpr TColor SelectionRed = 0x0000FF;
inline constexpr TColor SelectionBlue = 0xFF0000;

// 1 when the object passed the visibility tests and was drawn, else 0.  A
// symbol reference shows its library object, which is changed for the
// duration of the call and then restored.
int DrawObject(const TMapObject& object, Canvas& canvas, int32_t ox, int32_t oy, double d, int32_t w, int32_t h);

// The visibility test alone: shown, inside the view of w × h pixels at
// scale d, and 2 pixels or more in one direction.
bool ObjectInView(const TMapObject& object, int32_t ox, int32_t oy, double d, int32_t w, int32_t h);

// Whether the object is drawn at scale d as a plain line: a polyline of one
// solid pen with nothing along it (no symbols, no selection marks) and no
// caption large enough to draw.
bool DrawnAsPlainLine(const TMapObject& object, double d);

}  // namespace kartolo
