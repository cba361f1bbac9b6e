#pragma once
// The About box: a parameter dialog of the dialog library showing the logo
// picture beside the program's name, version and addresses.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kartolo {

namespace About {
inline constexpr int32_t LogoWidth = 100;
inline constexpr int32_t LogoHeight = 200;
inline constexpr int32_t DialogWidth = 350;
inline constexpr int32_t DialogHeight = 250;
}  // namespace About

// The caption, Windows-1251.
std::string AboutCaption();
// The dialog description, Windows-1251.
std::string AboutDescription();

// int32 width, int32 height, then the rows of 0x00BBGGRR values from the top:
// the picture's top-left LogoWidth × LogoHeight pixels.  `pixels` holds
// `width` × `height` values row by row; what it lacks stays black.
std::vector<uint8_t> AboutDataBlock(std::span<const uint32_t> pixels, int32_t width, int32_t height);

}  // namespace kartolo
