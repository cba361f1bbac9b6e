#pragma once
// Chunk tags of the network sections of the map file and the network symbols file.

#include <cstdint>

namespace kartolo::CommTag {

inline constexpr uint32_t Levels = 0x00100001;
inline constexpr uint32_t Level = 0x00090001;
// Objects were first stored without FillMarkIndex, then without the
// reserved word B and the flags; all three forms are still read.
inline constexpr uint32_t ObjectV1 = 0x00080001;
inline constexpr uint32_t ObjectV2 = 0x00080002;
inline constexpr uint32_t ObjectV3 = 0x00080003;
inline constexpr uint32_t Node = 0x00110001;
inline constexpr uint32_t States = 0x00140001;

}  // namespace kartolo::CommTag
