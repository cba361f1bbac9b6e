/*
 * Converts between PNG bytes in memory and TBitmap through libpng's simplified interface. Bitmap
 * pixels are 32-bit words with blue in the lowest byte, and both directions use BGR triples, so
 * only the top byte has to be added or dropped.
 */
#include "script/PngCodec.h"

#include <png.h>

namespace kartolo {
namespace {

// Frees what libpng holds for the image on every way out.
struct PngImage {
    png_image image{};
    // libpng rejects an image whose version is not set.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

bool ReadPng(std::span<const uint8_t> bytes, TBitmap& bitmap)
{
    if (bytes.empty()) return false;
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) return false;
    // The size is checked before anything is decoded or allocated.
    if (!TBitmap::SizeAllowed(png.image.width, png.image.height) || png.image.width == 0) return false;
    // Replaces the format found in the file, so that the decoder converts to three bytes a pixel;
    // PNG_IMAGE_SIZE depends on it and must come after.
    png.image.format = PNG_FORMAT_BGR;
    const png_color white{255, 255, 255};
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, &white, rgb.data(), 0, nullptr)) return false;

    auto width = int32_t(png.image.width), height = int32_t(png.image.height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // The bytes 10 20 30 become 0xFF302010.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(rgb[3 * i + 2]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i];
    // The bitmap is first touched here, so the failures above leave it as it was.
    if (!bitmap.Assign(width, height, std::move(pixels))) return false;
    bitmap.SetFormat(24, {});
    return true;
}

std::optional<std::vector<uint8_t>> WritePng(const TBitmap& bitmap)
{
    if (bitmap.Empty()) return std::nullopt;
    size_t count = size_t(bitmap.Width()) * size_t(bitmap.Height());
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = bitmap.Data()[i];
        rgb[3 * i] = uint8_t(p);
        rgb[3 * i + 1] = uint8_t(p >> 8);
        rgb[3 * i + 2] = uint8_t(p >> 16);
    }
    PngImage png;
    png.image.width = png_uint_32(bitmap.Width());
    png.image.height = png_uint_32(bitmap.Height());
    png.image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the size; the second one writes the data and sets
    // `size` to the bytes used.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return std::nullopt;
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, rgb.data(), 0, nullptr)) return std::nullopt;
    out.resize(size);
    return out;
}

}  // namespace kartolo
