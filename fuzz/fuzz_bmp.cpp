// The Bmp reader of script bitmaps and picture parameters.
#include "script/BmpCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kartolo::TBitmap bitmap;
    kartolo::ReadBmp(std::span<const uint8_t>(data, size), bitmap);
    return 0;
}
