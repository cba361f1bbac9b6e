/*
 * Draws a compass rose as five polylines with fixed pixel offsets, all moved by one shift that
 * ties them to the bottom-right corner of the view. The on/off switch is only stored here:
 * DrawCompass does not look at it, so a caller has to ask CompassSwitch first.
 */
#include "render/Compass.h"

#include <array>
#include <span>

namespace kartolo {
namespace {

bool g_compass = false;

// Relative to the corner (w - 52, h - 52).
constexpr std::array<TPoint, 13> Star{{{23, 8}, {20, 20}, {8, 23}, {20, 26}, {23, 38}, {26, 26}, {38, 23},
                                       {26, 20}, {23, 8}, {23, 38}, {23, 23}, {8, 23}, {38, 23}}};
// The last point lies at y = -1, one pixel above the corner that the offsets count from.
constexpr std::array<TPoint, 4> LetterN{{{21, 5}, {21, 0}, {25, 5}, {25, -1}}};
constexpr std::array<TPoint, 12> LetterS{{{26, 42}, {25, 41}, {23, 41}, {22, 42}, {22, 43}, {23, 44}, {25, 44},
                                          {26, 45}, {26, 46}, {25, 47}, {23, 47}, {22, 45}}};
constexpr std::array<TPoint, 5> LetterW{{{0, 21}, {2, 27}, {3, 23}, {4, 27}, {6, 20}}};
constexpr std::array<TPoint, 8> LetterO{{{42, 20}, {42, 25}, {43, 26}, {45, 26}, {46, 25}, {46, 20}, {45, 19},
                                         {42, 19}}};

void DrawShifted(Canvas& canvas, std::span<const TPoint> shape, int32_t dx, int32_t dy)
{
    // Sized for Star, the longest shape; a shape of more than 13 points would be written past the
    // end, so grow this with it.
    std::array<TPoint, 13> points{};
    for (size_t i = 0; i < shape.size(); ++i) points[i] = {shape[i].X + dx, shape[i].Y + dy};
    canvas.DrawPolyline(std::span<const TPoint>(points.data(), shape.size()));
}

}  // namespace

void SetCompassSwitch(bool on) { g_compass = on; }
bool CompassSwitch() { return g_compass; }

void DrawCompass(Canvas& canvas, int32_t w, int32_t h, float bottomLatitude)
{
    canvas.SetPen(TPen::Solid(1, bottomLatitude >= 0 ? CompassNorthColor : CompassSouthColor));
    // For an 800 × 600 view the shift is (748, 548), which puts the star's centre (23, 23) at
    // (771, 571). Below 52 pixels the shift turns negative.
    const int32_t dx = w - 52, dy = h - 52;
    DrawShifted(canvas, Star, dx, dy);
    DrawShifted(canvas, LetterN, dx, dy);
    DrawShifted(canvas, LetterS, dx, dy);
    DrawShifted(canvas, LetterW, dx, dy);
    DrawShifted(canvas, LetterO, dx, dy);
}

}  // namespace kartolo
