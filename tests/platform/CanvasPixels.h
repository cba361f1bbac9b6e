#pragma once
// Reading a QtCanvas picture back for pixel tests.

#include <QImage>
#include <QRect>
#include <functional>
#include <string>

#include "base/Canvas.h"

namespace kartolo::test {

inline constexpr TColor White = 0xFFFFFF, Black = 0, Red = 0x0000FF, Green = 0x00FF00,
                        Blue = 0xFF0000;

TColor ColorAt(const QImage& image, int x, int y);

// Rows of the part of a picture, one character a pixel: '.' white, '#' black,
// 'r' red, 'g' green, 'b' blue, '?' anything else; rows end with '\n'.
std::string Picture(const QImage& image, int left, int top, int width, int height);

// The smallest box holding every pixel for which `take` is true (null when none).
QRect BoundsOf(const QImage& image, const std::function<bool(TColor)>& take);

// Dark enough to be the ink of black text, whatever it was drawn on.
bool IsInk(TColor color);

}  // namespace kartolo::test
