#pragma once
// Lets script bitmaps draw lines, rectangles and ellipses: installs the
// canvas factory of the core's bitmaps with a QPainter that writes straight
// into the bitmap's own pixels.

namespace kartolo {

// Idempotent; every host of the component calls it once at start.
void InstallQtBitmapCanvas();

}  // namespace kartolo
