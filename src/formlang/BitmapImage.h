#pragma once
#include <QImage>

namespace kartolo {

class TBitmap;

// The bitmap as a picture to paint; it shares nothing with the bitmap.
// Transparent pictures leave out the colour of their lower-left pixel, as
// glyphs and transparent images do.
QImage ImageOfBitmap(const TBitmap& bitmap, bool transparent);

}  // namespace kartolo
