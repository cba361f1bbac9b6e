#pragma once
// What the viewer draws over the map after every paint: the flags of the
// route search end points and the GPS marker with its course and speed.

#include <cstdint>

#include <string>

#include "base/Canvas.h"
#include "viewer/core/ViewSteps.h"

namespace kartolo {

class TMapCommNode;
class TMapPage;

// The last GPS fix: degrees in the map's convention (north and west
// negative), km/h and degrees; all 0 until the first fix.
struct TGPSPosition {
    float Latitude = 0;
    float Longitude = 0;
    float Speed = 0;
    float Course = 0;
};

inline constexpr TColor RouteStartFlagColor = 0x0000FF;  // red
inline constexpr TColor RouteEndFlagColor = 0xFF0000;    // blue

class TMapOverlay {
public:
    // The map point's pixel in a view whose top-left map point is (left, top).
    static TPoint ScreenPoint(const TMapPage& page, int32_t left, int32_t top, int32_t x, int32_t y);

    // The flags of the nodes that are set, then the GPS marker when there is
    // a fix (a marker at latitude 0, longitude 0 would show a place where
    // nobody is).  The
    // surface's pen, brush, text colour and background mode come back as
    // they were.
    static void Paint(Canvas& canvas, const TMapPage& page, int32_t left, int32_t top, const TMapCommNode* start,
                      const TMapCommNode* end, const TGPSPosition* gps);

    // Each leaves its own pen (and the marker its hollow brush) selected and
    // restores the text colour and background mode it changes.
    static void DrawFlag(Canvas& canvas, TPoint at, TColor color);
    static void DrawGPSMarker(Canvas& canvas, TPoint at, float course, float speed);
    // The scale bar: a black bar of the bar's length with end ticks, its
    // left end at (left, bottom), and the length above it ("500 м",
    // "2 км").  Nothing for a bar of no pixels.
    static void DrawScaleBar(Canvas& canvas, const TScaleBar& bar, int32_t left, int32_t bottom);
    static std::string ScaleBarText(int32_t metres);
};

}  // namespace kartolo
