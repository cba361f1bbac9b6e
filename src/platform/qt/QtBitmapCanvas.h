#pragma once
// Lets script bitmaps draw lines, rectangles and ellipses: installs the
// canvas factory of the core's bitmaps with a QPainter that writes straight
// into the bitmap's own pixels.

namespace kartolo {

// Idempotent; InstallQtPorts calls it.
void InstallQtBitmapCanvas();

}  // namespace kartolo
