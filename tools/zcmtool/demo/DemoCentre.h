#pragma once
// Page 1 of the demo city, "Центр": its layers and its network levels.

#include <vector>

#include "base/Geometry.h"

namespace kartolo {
class TMapCommLevels;
class TMapObjects;
class TMapPage;
}  // namespace kartolo

namespace kartolo::demo {

class TDemoRandom;

// Layers of the centre in drawing order.
namespace CentreLayer {
inline constexpr int Ground = 0;
inline constexpr int Water = 1;
inline constexpr int Parks = 2;
inline constexpr int Buildings = 3;
inline constexpr int Streets = 4;
inline constexpr int Railway = 5;
inline constexpr int Stops = 6;
inline constexpr int Lights = 7;
inline constexpr int Trees = 8;
inline constexpr int Legend = 9;
inline constexpr int Labels = 10;
inline constexpr int Count = 11;
}  // namespace CentreLayer

// A house of the buildings layer, for the networks that serve it.
struct TCentreBuilding {
    int Index = -1;
    TBox Box;  // local coordinates
    int Street = -1;
    // A house south of its street faces it with its north wall.
    bool SouthOfStreet = false;
    int32_t CentreX() const { return Box.X + Box.Width / 2; }
};

struct TCentreMap {
    std::vector<TCentreBuilding> Houses;
    // Object indices in the buildings layer.
    int PumpStation = -1;
    int Substation = -1;
};

TCentreMap FillCentreLayers(TMapPage& page, TDemoRandom& random);
void FillCentreNetworks(TMapPage& page, const TCentreMap& map);
// The document's own levels, which the network symbols file carries too.
void FillTemplateLevels(TMapCommLevels& levels);

// Pieces of FillCentreLayers.
TCentreMap AddBuildings(TMapObjects& layer, TDemoRandom& random);
void AddStops(TMapObjects& layer);
void AddTrafficLights(TMapObjects& layer);
void AddTrees(TMapObjects& layer, TDemoRandom& random);
void AddLegend(TMapObjects& layer);
void AddLabels(TMapObjects& layer);

}  // namespace kartolo::demo
