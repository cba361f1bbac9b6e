#pragma once
// PNG pictures through libpng.  Pictures with transparency are laid over
// white, since a bitmap has no alpha of its own.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "script/Bitmap.h"

namespace kartolo {

// Replaces size and pixels (the bitmap becomes a 24-bit one); false, and the
// bitmap unchanged, for a damaged file or one beyond TBitmap's size limits.
bool ReadPng(std::span<const uint8_t> bytes, TBitmap& bitmap);
// An 8-bit RGB PNG of the bitmap; nothing for an empty bitmap, which PNG
// cannot hold.
std::optional<std::vector<uint8_t>> WritePng(const TBitmap& bitmap);

}  // namespace kartolo
