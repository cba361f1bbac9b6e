#pragma once
// Our reader and writer of BMP files, in the kinds Windows itself writes:
// 1, 4 and 8 bits per pixel with a palette, 24 bits, and 32 bits (plain or
// with the usual channel masks); the old 12-byte header is read too.
// Compressed (run-length) files are refused.

#include <cstdint>
#include <span>
#include <vector>

#include "script/Bitmap.h"

namespace kartolo {

// Replaces the picture, its bits per pixel and its palette with the file's;
// false, and the bitmap unchanged, for anything that is not a whole BMP
// image of a supported kind within TBitmap's size limits.
bool ReadBmp(std::span<const uint8_t> bytes, TBitmap& bitmap);

// Writes the bitmap's own bits per pixel when every pixel is in its palette,
// 24 bits otherwise.  Rows bottom-up, no compression.
std::vector<uint8_t> WriteBmp(const TBitmap& bitmap);

}  // namespace kartolo
