#pragma once
// The plan of the demo city's centre: one metre per map unit, drawn in local
// coordinates (0..1600 east, 0..1240 south) that `P` moves to the page's
// map coordinates around 55.75° N, 37.6° E.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/Geometry.h"

namespace kartolo::demo {

// Page 1: Discret 100 (a map unit is a metre) on a sphere of the Earth's
// radius in metres, referenced to 56° N, 37° E.
inline constexpr int32_t CentreLat0 = -56;
inline constexpr int32_t CentreLon0 = 37;
inline constexpr int32_t CentreDiscret = 100;
inline constexpr int32_t CentreRadius = 6371032;
// Where local (0, 0) lies; local (800, 600) is then within a few metres of
// 55.75° N, 37.6° E.  Fixed here rather than projected, so that the bytes
// never depend on the C library's cosine.
inline constexpr int32_t CentreOriginX = 36750;
inline constexpr int32_t CentreOriginY = 27200;
inline constexpr int32_t CentreWidth = 1600;
inline constexpr int32_t CentreHeight = 1240;

inline constexpr TPoint P(int32_t x, int32_t y) { return {CentreOriginX + x, CentreOriginY + y}; }
std::vector<TPoint> P(std::span<const TPoint> local);

struct TStreetPlan {
    std::string_view Key;
    std::string_view Name;
    std::string_view District;
    uint8_t Width;
    int32_t Color;
    // Local vertices; every crossing with another street is a vertex of both.
    std::vector<TPoint> Tops;
    // The caption's cell corner (local) and its angle in tenths of a degree.
    TPoint CaptionAt;
    int32_t Orientation;
    // Walked by the route search only from the first vertex to the last.
    bool OneWay;
};

namespace Street {
inline constexpr int Gagarina = 0;
inline constexpr int Lenina = 1;
inline constexpr int Pushkina = 2;
inline constexpr int Embankment = 3;
inline constexpr int Zarechnaya = 4;
inline constexpr int Sadovaya = 5;
inline constexpr int Mira = 6;
inline constexpr int Chekhova = 7;
inline constexpr int Shkolny = 8;
inline constexpr int Lesnaya = 9;
inline constexpr int Vostochnaya = 10;
}  // namespace Street

const std::vector<TStreetPlan>& CentreStreets();

// A block between street centre lines and the streets whose sides it
// builds up: a house row along the north edge faces `North`, one along the
// south edge faces `South`; -1 leaves that edge without houses.
struct TBlockPlan {
    int32_t X0, Y0, X1, Y1;
    int North, South;
    // Half widths of the streets (or margins) on the west and east.
    int32_t WestMargin, EastMargin;
};

const std::vector<TBlockPlan>& CentreBlocks();

// Two crossings of the street graph far apart, joined only over the bridge
// of пр. Мира: Садовая × Гагарина and Восточная × Заречная (map units).
inline constexpr TPoint RouteFrom = P(200, 150);
inline constexpr TPoint RouteTo = P(1600, 1160);

}  // namespace kartolo::demo
