/*
 * Decodes BMP bytes into a TBitmap and encodes a TBitmap as BMP. ReadLayout turns the headers into
 * a Layout and checks that the palette and all rows lie inside the data, so DecodePixel can index
 * without checks of its own. The bitmap is touched only after every pixel is decoded. WriteBmp
 * settles the depth first, because the palette size, the row length and the offsets in the headers
 * all follow from it.
 */
#include "script/BmpCodec.h"

#include <bit>
#include <optional>
#include <unordered_map>

#include "base/ByteWriter.h"

namespace kartolo {
namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr size_t FileHeaderBytes = 14;
constexpr size_t InfoHeaderBytes = 40;
constexpr size_t CoreHeaderBytes = 12;

// Little-endian reads at absolute offsets, each checked by the caller with Has.
struct Bytes {
    std::span<const uint8_t> data;

    // Compares with the bytes left instead of adding, since at + count could wrap around for
    // values taken from the file.
    bool Has(size_t at, uint64_t count) const { return at <= data.size() && count <= data.size() - at; }
    uint32_t U16(size_t at) const { return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8; }
    uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
};

struct Layout {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    // Red, green and blue masks of a plain 32-bit pixel, kept unless the file brings its own.
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    size_t paletteAt = 0;
    size_t paletteEntryBytes = 4;
    uint32_t paletteCount = 0;
    size_t pixelsAt = 0;
    uint64_t stride = 0;
};

bool ReadInfoHeader(const Bytes& in, size_t headerBytes, Layout& l, uint32_t& colorsUsed)
{
    size_t h = FileHeaderBytes;
    // Covers the fixed fields read below, as ReadLayout only passes header sizes of 40 bytes or
    // more.
    if (!in.Has(h, headerBytes)) return false;
    l.width = int32_t(in.U32(h + 4));
    // Widened to 64 bits before the sign is turned, because the lowest 32-bit height has no
    // positive 32-bit counterpart.
    int64_t height = int32_t(in.U32(h + 8));
    l.topDown = height < 0;
    l.height = height < 0 ? -height : height;
    if (in.U16(h + 12) != 1) return false;
    l.bitsPerPixel = int(in.U16(h + 14));
    uint32_t compression = in.U32(h + 16);
    colorsUsed = in.U32(h + 32);
    l.paletteAt = h + headerBytes;
    if (compression == BI_BITFIELDS && l.bitsPerPixel == 32) {
        // The masks follow a 40-byte header and are part of the longer ones.
        size_t at = h + InfoHeaderBytes;
        // Needed again because the masks after a 40-byte header lie beyond the range checked
        // above.
        if (!in.Has(at, 12)) return false;
        for (int i = 0; i < 3; ++i) l.masks[i] = in.U32(at + 4 * size_t(i));
        // A 32-bit file gets no palette here, so this only moves the place where pixels are
        // expected when the file gives no offset.
        if (headerBytes == InfoHeaderBytes) l.paletteAt += 12;
    } else if (compression != BI_RGB) {
        return false;
    }
    return true;
}

bool ReadLayout(const Bytes& in, Layout& l)
{
    // The four extra bytes are the header size, which is read next and decides how the rest is
    // laid out.
    if (!in.Has(0, FileHeaderBytes + 4) || in.data[0] != 'B' || in.data[1] != 'M') return false;
    size_t headerBytes = in.U32(FileHeaderBytes);
    uint32_t colorsUsed = 0;
    // The short header has unsigned 16-bit sides, so its rows are always bottom-up, and palette
    // entries of 3 bytes without a filler.
    if (headerBytes == CoreHeaderBytes) {
        if (!in.Has(FileHeaderBytes, CoreHeaderBytes)) return false;
        l.width = in.U16(FileHeaderBytes + 4);
        l.height = in.U16(FileHeaderBytes + 6);
        if (in.U16(FileHeaderBytes + 8) != 1) return false;
        l.bitsPerPixel = int(in.U16(FileHeaderBytes + 10));
        l.paletteAt = FileHeaderBytes + CoreHeaderBytes;
        l.paletteEntryBytes = 3;
    } else if (headerBytes < InfoHeaderBytes || !ReadInfoHeader(in, headerBytes, l, colorsUsed)) {
        return false;
    }
    int bpp = l.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // Must come before the stride: a negative width would turn into a huge unsigned number there.
    if (!TBitmap::SizeAllowed(l.width, l.height)) return false;
    if (bpp <= 8) {
        uint32_t full = 1u << bpp;
        // Zero stands for a full palette, and larger counts are cut to it: at 4 bits, 0 and 300
        // both give 16, while 10 stays 10.
        l.paletteCount = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        if (!in.Has(l.paletteAt, uint64_t(l.paletteCount) * l.paletteEntryBytes)) return false;
    }
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    l.stride = (uint64_t(l.width) * uint64_t(bpp) + 31) / 32 * 4;
    uint32_t offBits = in.U32(10);
    // An offset of 0 means the pixels are taken to follow the palette directly.
    l.pixelsAt = offBits ? offBits : l.paletteAt + l.paletteCount * l.paletteEntryBytes;
    return in.Has(l.pixelsAt, l.stride * uint64_t(l.height));
}

uint32_t PixelWord(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// One channel through its mask, scaled to 8 bits.
uint32_t Channel(uint32_t value, uint32_t mask)
{
    // An empty mask would otherwise give a shift by 32, which is undefined.
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    uint32_t bits = uint32_t(std::popcount(mask >> shift));
    uint32_t v = (value & mask) >> shift;
    // Wider channels keep their top 8 bits: 1023 in 10 bits becomes 255.
    if (bits >= 8) return v >> (bits - 8);
    // Narrower channels are stretched so that their maximum becomes 255: in 5 bits, 31 gives 255
    // and 16 gives 4080 / 31 = 131.
    return v * 255 / ((1u << bits) - 1);
}

uint32_t DecodePixel(const Bytes& in, const Layout& l, const std::vector<uint32_t>& palette, size_t row,
                     int64_t x)
{
    switch (l.bitsPerPixel) {
    case 24: {
        size_t at = row + size_t(x) * 3;
        return PixelWord(in.data[at + 2], in.data[at + 1], in.data[at]);
    }
    case 32: {
        uint32_t v = in.U32(row + size_t(x) * 4);
        return PixelWord(Channel(v, l.masks[0]), Channel(v, l.masks[1]), Channel(v, l.masks[2]));
    }
    default: {
        int bpp = l.bitsPerPixel;
        uint64_t bit = uint64_t(x) * uint64_t(bpp);
        uint32_t byte = in.data[row + size_t(bit / 8)];
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 starts at bit 8 and shifts
        // by 4, x = 3 starts at bit 12 and shifts by 0.
        uint32_t index = (byte >> (8 - bpp - int(bit % 8))) & ((1u << bpp) - 1);
        // An index past a short palette shows black, as Windows draws it.
        return index < palette.size() ? palette[index] : PixelWord(0, 0, 0);
    }
    }
}

}  // namespace

bool ReadBmp(std::span<const uint8_t> bytes, TBitmap& bitmap)
{
    Bytes in{bytes};
    Layout l;
    if (!ReadLayout(in, l)) return false;
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < l.paletteCount; ++i) {
        // Entries are stored blue, green, red; the step of 3 or 4 bytes skips the filler where
        // there is one.
        size_t at = l.paletteAt + i * l.paletteEntryBytes;
        palette.push_back(PixelWord(in.data[at + 2], in.data[at + 1], in.data[at]));
    }
    std::vector<uint32_t> pixels(size_t(l.width * l.height));
    for (int64_t y = 0; y < l.height; ++y) {
        // In a bottom-up file of height 3, the top row y = 0 is stored row 2.
        int64_t stored = l.topDown ? y : l.height - 1 - y;
        size_t row = l.pixelsAt + size_t(uint64_t(stored) * l.stride);
        for (int64_t x = 0; x < l.width; ++x) pixels[size_t(y * l.width + x)] = DecodePixel(in, l, palette, row, x);
    }
    if (!bitmap.Assign(int32_t(l.width), int32_t(l.height), std::move(pixels))) return false;
    // Assign leaves the depth and palette alone, so they are replaced only once the pixels are
    // accepted.
    bitmap.SetFormat(l.bitsPerPixel, std::move(palette));
    return true;
}

namespace {

// Palette indices of every pixel, or nothing when a pixel has no entry.
std::optional<std::vector<uint8_t>> PaletteIndices(const TBitmap& bitmap)
{
    const auto& palette = bitmap.Palette();
    int bpp = bitmap.BitsPerPixel();
    if (bpp > 8 || palette.empty() || palette.size() > (size_t(1) << bpp)) return std::nullopt;
    std::unordered_map<uint32_t, uint8_t> index;
    // Runs backwards so that the lowest index wins when a colour occurs twice. The top byte is
    // forced here and in the lookup, so it plays no part in the match.
    for (size_t i = palette.size(); i-- > 0;) index[palette[i] | 0xFF000000u] = uint8_t(i);
    size_t count = size_t(bitmap.Width()) * size_t(bitmap.Height());
    std::vector<uint8_t> indices(count);
    for (size_t i = 0; i < count; ++i) {
        auto found = index.find(bitmap.Data()[i] | 0xFF000000u);
        if (found == index.end()) return std::nullopt;
        indices[i] = found->second;
    }
    return indices;
}

void WriteRow(ByteWriter& out, const TBitmap& bitmap, const std::vector<uint8_t>* indices, int bpp, int32_t y,
              size_t stride)
{
    const uint32_t* row = bitmap.Row(y);
    // Starting from zero fills the padding and lets the packed indices be combined with OR.
    std::vector<uint8_t> bytes(stride, 0);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
        uint32_t p = row[x];
        size_t at = size_t(x);
        switch (bpp) {
        case 24:
            bytes[at * 3] = uint8_t(p);
            bytes[at * 3 + 1] = uint8_t(p >> 8);
            bytes[at * 3 + 2] = uint8_t(p >> 16);
            break;
        case 32:
            // The fourth byte stays 0, as Windows writes it.
            bytes[at * 4] = uint8_t(p);
            bytes[at * 4 + 1] = uint8_t(p >> 8);
            bytes[at * 4 + 2] = uint8_t(p >> 16);
            break;
        default: {
            size_t bit = at * size_t(bpp);
            // The caller must pass indices for 1, 4 and 8 bits; the other depths never look at
            // them.
            uint8_t index = (*indices)[size_t(y) * size_t(bitmap.Width()) + at];
            bytes[bit / 8] |= uint8_t(index << (8 - bpp - int(bit % 8)));
        }
        }
    }
    out.WriteBytes(bytes.data(), bytes.size());
}

}  // namespace

std::vector<uint8_t> WriteBmp(const TBitmap& bitmap)
{
    int bpp = bitmap.BitsPerPixel();
    auto indices = bpp <= 8 ? PaletteIndices(bitmap) : std::nullopt;
    // A single pixel outside the palette moves the whole picture to 24 bits, so no colour is
    // changed.
    if (bpp <= 8 && !indices) bpp = 24;
    // Catches depths this writer has no row format for, such as 2 or 16.
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 32) bpp = 24;
    size_t paletteCount = bpp <= 8 ? bitmap.Palette().size() : 0;
    size_t stride = (size_t(bitmap.Width()) * size_t(bpp) + 31) / 32 * 4;
    size_t pixelsAt = FileHeaderBytes + InfoHeaderBytes + paletteCount * 4;
    size_t imageBytes = stride * size_t(bitmap.Height());

    ByteWriter out;
    out.WriteU8('B');
    out.WriteU8('M');
    // Fits in 32 bits, because MaxPixels at 4 bytes each is 2^27 bytes.
    out.WriteU32(uint32_t(pixelsAt + imageBytes));
    out.WriteU32(0);
    out.WriteU32(uint32_t(pixelsAt));
    out.WriteU32(uint32_t(InfoHeaderBytes));
    out.WriteI32(bitmap.Width());
    // A positive height announces bottom-up rows, which the loop at the end must match.
    out.WriteI32(bitmap.Height());
    // Planes and bits per pixel are 16-bit fields, written here as a low and a high byte.
    out.WriteU8(1);  // planes
    out.WriteU8(0);
    out.WriteU8(uint8_t(bpp));
    out.WriteU8(0);
    out.WriteU32(BI_RGB);
    out.WriteU32(uint32_t(imageBytes));
    out.WriteU32(0);  // no resolution, as the system's pictures carry none
    out.WriteU32(0);
    out.WriteU32(uint32_t(paletteCount));
    out.WriteU32(0);
    for (size_t i = 0; i < paletteCount; ++i) {
        uint32_t p = bitmap.Palette()[i];
        out.WriteU8(uint8_t(p));
        out.WriteU8(uint8_t(p >> 8));
        out.WriteU8(uint8_t(p >> 16));
        out.WriteU8(0);
    }
    for (int32_t y = bitmap.Height(); y-- > 0;)
        WriteRow(out, bitmap, indices ? &*indices : nullptr, bpp, y, stride);
    return out.TakeBytes();
}

}  // namespace kartolo
