#pragma once
// The symbols every generated map shares: the map symbol library (fill
// patterns and symbol lists) and the network symbols.

#include <cstdint>

namespace kartolo {
class TMapMarks;
class TMapObjects;
}  // namespace kartolo

namespace kartolo::demo {

// Objects of the library layer, by index.
namespace LibraryMark {
inline constexpr int32_t Hatching = 0;
inline constexpr int32_t Dots = 1;
inline constexpr int32_t Bricks = 2;
inline constexpr int32_t BusStop = 3;
inline constexpr int32_t Tree = 4;
inline constexpr int32_t TrafficLight = 5;
inline constexpr int32_t Railway = 6;
inline constexpr int32_t Count = 7;
}  // namespace LibraryMark

namespace StopPicture {
inline constexpr int32_t Bus = 0;
inline constexpr int32_t Tram = 1;
}  // namespace StopPicture

namespace TreePicture {
inline constexpr int32_t Leafy = 0;
inline constexpr int32_t Conifer = 1;
}  // namespace TreePicture

// Symbols of `CommMarks`, by index.
namespace CommMark {
inline constexpr int32_t ValveOpen = 0;
inline constexpr int32_t ValveClosed = 1;
inline constexpr int32_t Pump = 2;
inline constexpr int32_t Transformer = 3;
inline constexpr int32_t CableChain = 4;
inline constexpr int32_t Count = 5;
}  // namespace CommMark

// Sizes the networks are laid out by (symbol units are map units there).
inline constexpr int32_t ValveSide = 12;
inline constexpr int32_t PumpSide = 16;
inline constexpr int32_t TransformerWidth = 22;
inline constexpr int32_t TransformerHeight = 14;

// Appends the library objects in LibraryMark order to an empty library.
void FillLibrary(TMapObjects& library);
// The two tree symbols (leafy, conifer), for the library and for trees that
// carry their own symbol list.
void AddTreeSymbols(TMapMarks& marks);
// Appends the network symbols in CommMark order to an empty table.
void FillCommMarks(TMapMarks& marks);

}  // namespace kartolo::demo
