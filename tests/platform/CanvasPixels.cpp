/*
 * Turns QImage pixels into colours, text and boxes that tests can compare. Picture and BoundsOf
 * both read through ColorAt, so they agree on byte order.
 */
#include "CanvasPixels.h"

#include <algorithm>

namespace kartolo::test {

TColor ColorAt(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    // TColor holds red in its lowest byte, the reverse of QRgb: red 0xFFFF0000 becomes 0x0000FF.
    return TColor(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

std::string Picture(const QImage& image, int left, int top, int width, int height)
{
    std::string rows;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            switch (ColorAt(image, x, y)) {
            case White: rows += '.'; break;
            case Black: rows += '#'; break;
            case Red: rows += 'r'; break;
            case Green: rows += 'g'; break;
            case Blue: rows += 'b'; break;
            default: rows += '?'; break;
            }
        }
        rows += '\n';
    }
    return rows;
}

QRect BoundsOf(const QImage& image, const std::function<bool(TColor)>& take)
{
    // Starts null, and uniting it with the first match gives just that pixel.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (take(ColorAt(image, x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool IsInk(TColor color)
{
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    // The brightest channel decides, so pure red with its 255 is not ink.
    return std::max({r, g, b}) < 160;
}

}  // namespace kartolo::test
