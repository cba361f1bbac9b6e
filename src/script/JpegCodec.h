#pragma once
// The JPEG hooks of script bitmaps: a process-wide pair of callbacks that
// load a JPEG picture from a stream into a bitmap and save a bitmap to a
// stream.  Users expect JPEG pictures to work, so the hooks start out
// installed with our libjpeg-turbo codec; a host may replace them or remove
// them (then ".jpg" and ".jpeg" files are neither read nor written).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "script/Bitmap.h"

namespace kartolo {

struct JpegHooks {
    std::function<void(TBitmap& bitmap, std::istream& in)> Load;
    // `format` is "JPEG".
    std::function<void(const TBitmap& bitmap, std::ostream& out, std::string_view format)> Save;
};

const JpegHooks& CurrentJpegHooks();
void SetJpegHooks(JpegHooks hooks);
// The hooks over ReadJpeg and WriteJpeg, installed at start.
JpegHooks LibJpegHooks();

// Replaces size and pixels (the bitmap becomes a 24-bit one); false, and the
// bitmap unchanged, for a damaged file or one beyond TBitmap's size limits.
bool ReadJpeg(std::span<const uint8_t> bytes, TBitmap& bitmap);
// Nothing for an empty bitmap.
std::optional<std::vector<uint8_t>> WriteJpeg(const TBitmap& bitmap, int quality = 90);

}  // namespace kartolo
