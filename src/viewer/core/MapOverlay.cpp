/*
 * Draws the viewer's own marks over a painted map: route flags, the GPS marker and the scale bar.
 * Paint converts map points to pixels through ScreenPoint and hands them to the drawing methods,
 * which work in pixels only. DrawFlag and DrawGPSMarker change the pen, and the marker also the
 * brush, so Paint saves both first and puts them back at the end. DrawScaleBar is not part of
 * Paint and restores all it changes by itself.
 */
#include "viewer/core/MapOverlay.h"

#include <cmath>
#include <numbers>
#include <string>

#include "base/SafeMath.h"
#include "model/MapPage.h"
#include "networks/MapCommNode.h"

namespace kartolo {

TPoint TMapOverlay::ScreenPoint(const TMapPage& page, int32_t left, int32_t top, int32_t x, int32_t y)
{
    // 64-bit so that a far point at a large scale cannot overflow.
    int64_t scale = page.Scale();
    // Multiplying before dividing keeps the small distances: at scale 50 a point 3 units from the
    // left edge lands on 50 × 3 / 100 = pixel 1, while 3 / 100 would already be 0.
    return {ClampToInt32(scale * (int64_t(x) - left) / 100), ClampToInt32(scale * (int64_t(y) - top) / 100)};
}

void TMapOverlay::Paint(Canvas& canvas, const TMapPage& page, int32_t left, int32_t top, const TMapCommNode* start,
                        const TMapCommNode* end, const TGPSPosition* gps)
{
    // The grid and the compass are drawn on the same surface after us.
    const TPen oldPen = canvas.State().Pen;
    const TBrush oldBrush = canvas.State().Brush;
    if (start) DrawFlag(canvas, ScreenPoint(page, left, top, start->X(), start->Y()), RouteStartFlagColor);
    // Drawn second, so the end flag covers the start flag when both nodes are at one point.
    if (end) DrawFlag(canvas, ScreenPoint(page, left, top, end->X(), end->Y()), RouteEndFlagColor);
    if (gps) {
        // The fix is in degrees, so it becomes a map point first and then takes the same path to
        // pixels as the flags.
        TPoint at = page.GeoToLinearCoord(gps->Latitude, gps->Longitude);
        DrawGPSMarker(canvas, ScreenPoint(page, left, top, at.X, at.Y), gps->Course, gps->Speed);
    }
    canvas.SetPen(oldPen);
    canvas.SetBrush(oldBrush);
}

void TMapOverlay::DrawFlag(Canvas& canvas, TPoint at, TColor color)
{
    // Screen y grows downwards: the pole rises 20 pixels from the point, and the pennant runs out
    // to the right and back to the pole at half height.
    const TPoint flag[] = {{at.X, at.Y}, {at.X, at.Y - 20}, {at.X + 20, at.Y - 15}, {at.X, at.Y - 10}};
    canvas.SetPen(TPen::Solid(3, color));
    canvas.DrawPolyline(flag);
}

std::string TMapOverlay::ScaleBarText(int32_t metres)
{
    // Kilometres are used for whole thousands only, so 2000 gives "2 км" but 1500 stays "1500 м"
    // and loses nothing to rounding.
    return metres >= 1000 && metres % 1000 == 0 ? std::to_string(metres / 1000) + " км"
                                                : std::to_string(metres) + " м";
}

void TMapOverlay::DrawScaleBar(Canvas& canvas, const TScaleBar& bar, int32_t left, int32_t bottom)
{
    // Leaves before any state is changed, so there is nothing to restore.
    if (bar.Pixels <= 0) return;
    const TPen oldPen = canvas.State().Pen;
    const TColor oldTextColor = canvas.State().TextColor;
    const BackgroundMode oldBackground = canvas.State().Background;
    canvas.SetPen(TPen::Solid(2, 0x000000));
    const int32_t right = left + bar.Pixels;
    canvas.DrawLine(left, bottom, right, bottom);
    canvas.DrawLine(left, bottom - 5, left, bottom + 1);
    canvas.DrawLine(right, bottom - 5, right, bottom + 1);
    // The last caption drawn leaves its own size selected.
    const TFont oldFont = canvas.State().Font;
    canvas.SetFont(TFont::Default());
    canvas.SetTextColor(0x000000);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.DrawText(left + 3, bottom - 19, ScaleBarText(bar.Metres));
    canvas.SetFont(oldFont);
    canvas.SetPen(oldPen);
    canvas.SetTextColor(oldTextColor);
    canvas.SetBackgroundMode(oldBackground);
}

void TMapOverlay::DrawGPSMarker(Canvas& canvas, TPoint at, float course, float speed)
{
    const int32_t gx = at.X, gy = at.Y;
    canvas.SetPen(TPen::Solid(2, 0x0000FF));
    // The hollow brush keeps the map visible inside the circle.
    canvas.SetBrush(TBrush::Hollow());
    canvas.DrawEllipse(gx - 10, gy - 10, gx + 10, gy + 10);

    const double theta = double(course) * std::numbers::pi / 180.0;
    canvas.SetPen(TPen::Solid(3, 0xFF0000));
    // Course runs clockwise from north and screen y downwards, hence sine for x and minus cosine
    // for y: course 0 points straight up, course 90 to the right, 12 pixels long.
    canvas.DrawLine(gx, gy, TruncToInt32(gx + 12 * std::sin(theta)), TruncToInt32(gy - 12 * std::cos(theta)));

    const TColor oldTextColor = canvas.State().TextColor;
    const BackgroundMode oldBackground = canvas.State().Background;
    canvas.SetTextColor(0x0000FF);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.DrawText(gx - 12, gy + 13, std::to_string(TruncToInt32(speed)) + " км/ч");
    canvas.SetTextColor(oldTextColor);
    canvas.SetBackgroundMode(oldBackground);
}

}  // namespace kartolo
