#pragma once
// The colours generated maps share (0x00BBGGRR), so the demo, its outskirts
// and the large city look like one map series.

#include <cstdint>

namespace kartolo::demo::Palette {

inline constexpr int32_t Land = 0xD5E3EA;
inline constexpr int32_t Water = 0xE8C890;
inline constexpr int32_t Park = 0x90D0A0;
inline constexpr int32_t ParkDots = 0x409050;
inline constexpr int32_t Grass = 0xA8D8B0;
inline constexpr int32_t Sand = 0xA0C8E0;
inline constexpr int32_t Street = 0xFFFFFF;
inline constexpr int32_t Avenue = 0x9CE6FF;
inline constexpr int32_t StreetText = 0x303030;
inline constexpr int32_t HouseNumber = 0x404040;
inline constexpr int32_t Facades[] = {0x9FB4C8, 0xA8BCCC, 0x98AEC4, 0xB0C0D0, 0xA0B0B8};
inline constexpr int32_t Brick = 0x3C5AA0;
inline constexpr int32_t Mortar = 0xC8D2DC;
inline constexpr int32_t LabelText = 0x606060;

// Networks: line colours, and the colours bound houses take from the model.
inline constexpr int32_t RouteGraph = 0x00A0FF;
inline constexpr int32_t Cable = 0x0060C0;
inline constexpr int32_t PowerLit = 0xA8E0F0;
inline constexpr int32_t PowerDead = 0x888888;
inline constexpr int32_t Pipe = 0xC06000;
inline constexpr int32_t WaterOn = 0xE0C8A8;
inline constexpr int32_t WaterOff = 0xA8A8D8;

}  // namespace kartolo::demo::Palette
