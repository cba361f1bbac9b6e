#pragma once
// The large city: N x N blocks of 120 m between street centre lines, block
// (column c, row r) spanning local (120c, 120r) .. (120c + 120, 120r + 120).

#include <cstdint>

namespace kartolo {
class TMapPage;
}

namespace kartolo::demo {

class TDemoRandom;

inline constexpr int32_t BlockPitch = 120;

namespace LargeLayer {
inline constexpr int Ground = 0;
inline constexpr int Yards = 1;
inline constexpr int Buildings = 2;
inline constexpr int Streets = 3;
inline constexpr int Stops = 4;
inline constexpr int Lights = 5;
inline constexpr int Trees = 6;
inline constexpr int Labels = 7;
}  // namespace LargeLayer

// Houses of a block in layer order: the north row west to east, then the
// south row; each block adds six.
inline constexpr int HousesPerBlock = 6;
inline constexpr int NorthMiddleHouse = 1;
inline constexpr int SouthWestHouse = 3;

void FillLargeLayers(TMapPage& page, int blocks, TDemoRandom& random);
void FillLargeNetworks(TMapPage& page, int blocks);

}  // namespace kartolo::demo
