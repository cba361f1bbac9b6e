#pragma once
// The parameters dialog of a route (name, width, colour) over the data block
// the dialog library edits: a 256-byte name at 0, int32 width at 256, int32
// colour at 260.

#include <array>
#include <cstdint>
#include <string>

namespace kartolo {

class TMapObject;

struct TRouteParams {
    std::string Name = "New Route";  // Windows-1251
    int32_t Width = 1;
    int32_t Color = 255;  // red

    static TRouteParams Of(const TMapObject& route);
    // Colour, width (its low byte: the stored width is one byte) and name.
    void ApplyTo(TMapObject& route) const;
};

inline constexpr size_t RouteParamsBlockSize = 264;
using TRouteParamsBlock = std::array<uint8_t, RouteParamsBlockSize>;

TRouteParamsBlock RouteParamsBlock(const TRouteParams& params);
TRouteParams RouteParamsFromBlock(const TRouteParamsBlock& block);

// UTF-8.  The width box runs from 0 to 255, every value the width byte can
// keep: 0 makes the route an area (closed and filled), and a 256 that would
// silently become 0 cannot be typed.
inline constexpr const char* RouteParamsCaption = "Параметры маршрута";
inline constexpr const char* RouteParamsDescription =
    "{OKBUTTON(1,115,80,70,20,0,Ok) LABEL(10,10,0,0,0,Имя: ) EDIT(0,100,10,170,0,0,0) "
    "LABEL(10,30,0,0,0,Толщина: ) NUMBOX(256,100,30,70,0,0,0,0,255) LABEL(10,50,0,0,0,Цвет: ) "
    "NUMBOX(260,100,50,70,0,0,0,0,0) }";
inline constexpr int RouteParamsWidth = 300;
inline constexpr int RouteParamsHeight = 140;

}  // namespace kartolo
