#pragma once
// Generated maps.  Every map is made from a fixed seed: the same arguments
// give the same bytes, GUIDs included, and nothing depends on the clock.
//
// The demo city, Серебрянск, has two pages: "Центр" (streets, houses, parks,
// a river, a railway, stops, trees, the street graph "ROUTESINFO", the power
// network and the water supply) and "Окрестности".  The large city repeats
// the centre's kinds of objects over N x N blocks for benchmarks.

#include <cstdint>

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "model/MapDocument.h"

namespace kartolo::demo {

// The version generated maps are written in: with the skipped chunk and the script data.
inline constexpr int32_t DemoVersion = 4;

Ref<TMapDocument> MakeDemoCity();

// What the large city of N x N blocks holds: sixteen map objects per block,
// the streets closing its east and south edges and the ground; N = 250 gives
// a million map objects and 251 253 network objects.
int64_t LargeCityMapObjects(int blocks);
int64_t LargeCityNetworkObjects(int blocks);
inline constexpr int LargeCityMaxBlocks = 400;
// `blocks` from 1 to LargeCityMaxBlocks.
Ref<TMapDocument> MakeLargeCity(int blocks);

// Two crossings of the demo's "ROUTESINFO" level (page 0, map units) that a
// route must join over the bridge: ул. Садовая × ул. Гагарина and
// ул. Восточная × ул. Заречная.
TPoint DemoRouteFrom();
TPoint DemoRouteTo();
// The two ends of the large city's first street, N blocks apart.  The
// search finds straight routes of any length; between crossings a few
// blocks apart diagonally, the many equally good staircases fill its list
// (5000 routes by default) before one is complete.
TPoint LargeRouteFrom();
TPoint LargeRouteTo(int blocks);

}  // namespace kartolo::demo
