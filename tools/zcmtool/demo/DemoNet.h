#pragma once
// Shorthands for network levels and objects, shared by the demo and the
// large city.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/Geometry.h"

namespace kartolo {
class TMapComm;
class TMapCommLevels;
class TMapComms;
}  // namespace kartolo

namespace kartolo::demo {

// The network levels of every generated page, in this order.  Power comes
// before water: a condition link only looks at a level at or before its
// own, a feed link only at one at or after it, and the pumps need power.
namespace DemoLevel {
inline constexpr int Routes = 0;
inline constexpr int Power = 1;
inline constexpr int Water = 2;
}  // namespace DemoLevel

// Adds "ROUTESINFO" (switched off: it is for the route search, not for the
// eye), "POWER" and "WATER" to levels that have none yet.
void AddDemoLevels(TMapCommLevels& levels);

TMapComms& NewLevel(TMapCommLevels& levels, std::string_view key, std::string_view name, bool visible = true);
// A line object through `nodes` (map units); coincident nodes are joined.
TMapComm& NewLine(TMapComms& level, std::span<const TPoint> nodes, int32_t color, int32_t width,
                  std::string_view name);
// A symbol object: node 0 anchors symbol `mark`, the others connect it.
TMapComm& NewSymbol(TMapComms& level, int32_t mark, std::span<const TPoint> nodes, std::string_view name);
void SetCaption(TMapComm& object, std::string_view caption, int32_t color, uint8_t size, uint16_t node = 0,
                uint8_t align = 0);
// The colours every node of the level starts with: bound objects that the
// model build does not reach take the passive one.
void SetLevelColors(TMapComms& level, int32_t active, int32_t passive);
// Stores two states, open (every node conducts) and closed (none does),
// with their symbols, and leaves the valve in state `current`.
void AddValveStates(TMapComm& valve, int32_t openMark, int32_t closedMark, int current);
// The last node of `object` colours map object `object` of layer `layer`.
void BindLastNode(TMapComm& object, int32_t layer, int32_t mapObject);

}  // namespace kartolo::demo
