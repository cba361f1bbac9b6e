#pragma once
// What the viewer adds to an opened map: a routes layer and a mobile-objects
// layer at the end of every page (in memory only; the file is never
// written), and the grid label kind the settings ask for.

#include <cstdint>

namespace kartolo {

class TMapComms;
class TMapObjects;
class TMapPage;
class TMapPages;

inline constexpr const char* RoutesLayerKey = "Routes";
inline constexpr const char* MobilesLayerKey = "Mobiles";
// The network level that carries the route search information.
inline constexpr const char* RoutesInfoLevelKey = "ROUTESINFO";

// Appends both layers to every page, routes first.
void AddViewerLayers(TMapPages& pages);

// Grid coordinate mode 0 makes every page's grid labels metre labels, 1
// degree labels; whether labels are shown (the low byte) stays.  Other modes
// change nothing.
void ApplyGridCoordMode(TMapPages& pages, int32_t mode);

// The page's last two layers as the viewer takes them, whatever they are at
// the moment; none when the page has too few.
TMapObjects* RoutesLayerOf(const TMapPage& page);
TMapObjects* MobilesLayerOf(const TMapPage& page);
TMapComms* RoutesInfoLevelOf(const TMapPage& page);

}  // namespace kartolo
