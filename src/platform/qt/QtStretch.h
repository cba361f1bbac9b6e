#pragma once
// Stretching of 1-bit rasters and surface pictures by the Canvas stretch
// rules, done by hand because QPainter's own scaling neither merges pixels
// with AND nor picks the same source pixels.  Only the visible part of a
// destination is produced, so a raster stretched far beyond the surface costs
// what is seen.

#include <QImage>
#include <QRect>

#include "base/Canvas.h"

namespace kartolo {

// The visible part `visible` of `raster` stretched into `dest`: set pixels in
// `setColor`, clear pixels transparent.  `visible` is a non-empty part of
// `dest`, whose far edges may lie beyond the range of int32.
QImage StretchMonoRaster(const TMonoBits& raster, const TBox& dest, const QRect& visible,
                         TColor setColor, StretchMode mode);

// The visible part of `source` stretched into `dest`, opaque.
QImage StretchPicture(const QImage& source, const TBox& dest, const QRect& visible,
                      StretchMode mode);

// The tile of a pattern brush: clear pixels in one colour, set in the other,
// top row first.
QImage PatternTile(const TMonoRaster& raster, TColor clearColor, TColor setColor);

// The whole raster, top row first, as a two-colour image (clear transparent).
QImage MonoImage(const TMonoBits& raster, TColor setColor);

inline QRgb ToQRgb(TColor color)
{
    uint32_t c = uint32_t(color);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace kartolo
