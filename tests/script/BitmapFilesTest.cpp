// BMP, PNG and JPEG pictures of script bitmaps: round trips, files made by
// other programs, damaged files and the file-name rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/ByteWriter.h"
#include "base/FileIO.h"
#include "script/BitmapFiles.h"
#include "script/BmpCodec.h"
#include "script/DispatchRows.h"
#include "script/JpegCodec.h"
#include "script/PngCodec.h"
#include "script/ZCMABitmap.h"
#include "support/MapFixtures.h"

namespace kartolo::test {
namespace {

// A picture whose every pixel differs from its neighbours.
TBitmap Gradient(int32_t width, int32_t height)
{
    // Colours are numbers with red in the low byte and blue in the high one. One step right adds
    // 37 to red and one step down adds 53 to green, each modulo 256, so swapped rows, columns or
    // channels show up in a comparison. Pixel (1, 1) is 0x013530: blue 1, green 53, red 48.
    TBitmap b(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            b.SetPixel(x, y, ((x * 37 + y * 11) & 0xFF) | ((y * 53) & 0xFF) << 8 | ((x * y) & 0xFF) << 16);
    return b;
}

std::vector<int32_t> PixelsOf(const TBitmap& b)
{
    // Row by row from the top, without the size: a 2 × 3 and a 3 × 2 bitmap holding the same
    // sequence compare equal, so a test that cares about the shape must check Width or Height as
    // well.
    std::vector<int32_t> pixels;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x) pixels.push_back(b.Pixel(x, y));
    return pixels;
}

// A bitmap of `bpp` bits whose pixels use only its palette.
TBitmap Paletted(int bpp, int32_t width, int32_t height)
{
    std::vector<uint32_t> palette;
    // A full palette for the depth: 2, 16 or 256 entries. They are kept in the form ToPixel gives,
    // because the loop below copies them straight into the rows without going through SetPixel.
    for (int i = 0; i < (1 << bpp); ++i) palette.push_back(TBitmap::ToPixel(i * 0x010305));
    TBitmap b(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) b.Row(y)[x] = palette[size_t(x + 3 * y) % palette.size()];
    // The format is set after painting, when each pixel already equals a palette entry. The shift
    // of 3 per row makes rows differ: at 1 bit, row 0 starts with entry 0 and row 1 with entry 3 %
    // 2 = 1.
    b.SetFormat(bpp, palette);
    return b;
}

// The span only borrows the vector's bytes. Passing a temporary is fine inside one call
// expression, but a span stored in a variable would outlive such a vector.
std::span<const uint8_t> Span(const std::vector<uint8_t>& v) { return {v.data(), v.size()}; }

uint32_t U32At(const std::vector<uint8_t>& v, size_t at)
{
    // Little-endian, as BMP stores its numbers. There is no bounds check, so the caller must know
    // that four bytes follow `at`.
    return uint32_t(v[at]) | uint32_t(v[at + 1]) << 8 | uint32_t(v[at + 2]) << 16 | uint32_t(v[at + 3]) << 24;
}

TEST(BmpFiles, EveryKindRoundTrips)
{
    // Odd widths, so that every row needs padding.
    for (int bpp : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bpp);
        // Thirteen pixels take 2, 7, 13 and 39 bytes at 1, 4, 8 and 24 bits, padded to 4, 8, 16
        // and 40. At 32 bits the row is 52 bytes, already a multiple of four.
        TBitmap source = bpp <= 8 ? Paletted(bpp, 13, 5) : Gradient(13, 5);
        source.SetFormat(bpp, source.Palette());
        std::vector<uint8_t> bytes = WriteBmp(source);
        // The bit count sits 14 bytes into the info header, which follows the 14-byte file header.
        // The file's own length is at offset 2.
        EXPECT_EQ(bytes[28], bpp);
        EXPECT_EQ(U32At(bytes, 2), bytes.size());
        TBitmap read;
        ASSERT_TRUE(ReadBmp(Span(bytes), read));
        EXPECT_EQ(read.BitsPerPixel(), bpp);
        EXPECT_EQ(PixelsOf(read), PixelsOf(source));
        // Stricter than comparing pixels: the bitmap read back must also have kept its palette and
        // the order of its entries, or the second file would differ.
        EXPECT_EQ(WriteBmp(read), bytes);
    }
}

TEST(BmpFiles, APictureDrawnOutsideItsPaletteIsSavedInTrueColour)
{
    TBitmap b = Paletted(1, 9, 2);
    // One pixel outside the two palette entries is enough. A 1-bit index cannot name this colour,
    // so the writer has to give up the palette for the whole picture.
    b.SetPixel(0, 0, 0x123456);
    std::vector<uint8_t> bytes = WriteBmp(b);
    EXPECT_EQ(bytes[28], 24);
    TBitmap read;
    ASSERT_TRUE(ReadBmp(Span(bytes), read));
    EXPECT_EQ(PixelsOf(read), PixelsOf(b));
}

// Files as other writers lay them out: top-down rows, an old core header,
// 32 bits with channel masks and a short palette.
std::vector<uint8_t> HandMadeBmp(uint32_t headerBytes, int32_t width, int32_t height, int bpp,
                                 uint32_t compression, const std::vector<uint32_t>& extra,
                                 const std::vector<uint8_t>& pixels)
{
    ByteWriter out;
    out.WriteU8('B');
    out.WriteU8('M');
    // Where the pixels start: file header, info header, then four bytes for each extra word. With
    // a 40-byte header and three masks that is 14 + 40 + 12 = 66.
    size_t at = 14 + headerBytes + extra.size() * 4;
    out.WriteU32(uint32_t(at + pixels.size()));
    out.WriteU32(0);
    out.WriteU32(uint32_t(at));
    out.WriteU32(headerBytes);
    // The 12-byte header has 16-bit fields, written here as a low byte and a zero. Width and
    // height must therefore lie between 0 and 255, and a top-down picture cannot be expressed.
    if (headerBytes == 12) {
        out.WriteU8(uint8_t(width));
        out.WriteU8(0);
        out.WriteU8(uint8_t(height));
        out.WriteU8(0);
        out.WriteU8(1);
        out.WriteU8(0);
        out.WriteU8(uint8_t(bpp));
        out.WriteU8(0);
    } else {
        out.WriteI32(width);
        out.WriteI32(height);
        out.WriteU8(1);
        out.WriteU8(0);
        out.WriteU8(uint8_t(bpp));
        out.WriteU8(0);
        out.WriteU32(compression);
        // The fourth of these five words is the number of colours used. It is filled in for
        // palettes only; for deeper pictures the extra words are channel masks and must not be
        // counted as colours.
        for (int i = 0; i < 5; ++i) out.WriteU32(i == 3 && bpp <= 8 ? uint32_t(extra.size()) : 0);
        for (size_t i = 40; i < headerBytes; i += 4) out.WriteU32(0);
    }
    // Palette entries and masks share this path. A word goes out low byte first, so the palette
    // entry 0x00FF0000 is stored as blue 0, green 0, red 0xFF. The pixel bytes after it are copied
    // unchanged, so callers supply the row padding themselves.
    for (uint32_t word : extra) out.WriteU32(word);
    out.WriteBytes(pixels.data(), pixels.size());
    return out.TakeBytes();
}

TEST(BmpFiles, LayoutsOfOtherWriters)
{
    TBitmap b;
    // Top-down 24 bits: the first stored row is the top one.
    ASSERT_TRUE(ReadBmp(Span(HandMadeBmp(40, 1, -2, 24, 0, {}, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0})), b));
    // Stored pixels run blue, green, red, so FF 00 00 is blue, 0xFF0000 as a number. A fourth byte
    // pads each one-pixel row.
    EXPECT_EQ(PixelsOf(b), (std::vector<int32_t>{0xFF0000, 0x0000FF}));
    // 32 bits with masks after the header: red in the low byte.
    ASSERT_TRUE(ReadBmp(Span(HandMadeBmp(40, 1, 1, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {0x11, 0x22, 0x33, 0})), b));
    // The masks reverse the usual order: without them the same bytes would read as blue 0x11 and
    // red 0x33, giving 0x112233.
    EXPECT_EQ(b.Pixel(0, 0), 0x332211);
    // A two-entry palette for 8 bits; an index past it is black.
    ASSERT_TRUE(ReadBmp(Span(HandMadeBmp(40, 3, 1, 8, 0, {0x00FF0000, 0x000000FF}, {1, 0, 7, 0})), b));
    EXPECT_EQ(PixelsOf(b), (std::vector<int32_t>{0xFF0000, 0x0000FF, 0}));
    // A version-5 header.
    ASSERT_TRUE(ReadBmp(Span(HandMadeBmp(124, 1, 1, 24, 0, {}, {1, 2, 3, 0})), b));
    EXPECT_EQ(b.Pixel(0, 0), 0x010203);
    // The old core header, with three-byte palette entries: 2 × 1 pixels, 1 bit.
    std::vector<uint8_t> core = HandMadeBmp(12, 2, 1, 1, 0, {}, {});
    core.resize(26);
    // The helper writes only four-byte words, so the palette is added by hand and the pixel offset
    // corrected to 14 + 12 + 2 × 3 = 32. The length field still says 26, and the reader has to
    // accept the file all the same.
    core[10] = 32;
    // Red, then blue, then one padded row. Its first byte, 0x40, is binary 01000000, and the
    // highest bit is the leftmost pixel: index 0, then index 1.
    for (uint8_t byte : {0, 0, 0xFF, 0xFF, 0, 0, 0x40, 0, 0, 0}) core.push_back(byte);
    ASSERT_TRUE(ReadBmp(Span(core), b));
    EXPECT_EQ(PixelsOf(b), (std::vector<int32_t>{0x0000FF, 0xFF0000}));
    EXPECT_EQ(b.BitsPerPixel(), 1);
}

TEST(BmpFiles, DamagedFilesLeaveTheBitmapAlone)
{
    std::vector<uint8_t> good = WriteBmp(Gradient(5, 4));
    // The cases that patch a byte work on their own copy of the good file. Byte 10 moves the pixel
    // offset to 240, beyond the end of so small a picture; byte 17 is the top byte of the header
    // length, making it over two thousand million.
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
        {"empty", {}},
        {"not BM", [&] { auto b = good; b[0] = 'X'; return b; }()},
        {"one byte short", {good.begin(), good.end() - 1}},
        {"header only", {good.begin(), good.begin() + 30}},
        {"run-length", HandMadeBmp(40, 2, 2, 8, 1, {0}, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"16 bits", HandMadeBmp(40, 2, 1, 16, 0, {}, {0, 0, 0, 0})},
        {"negative width", HandMadeBmp(40, -2, 1, 24, 0, {}, {0, 0, 0, 0})},
        {"too large", HandMadeBmp(40, 30000, 30000, 1, 0, {0, 0}, {0, 0, 0, 0})},
        {"short palette data", HandMadeBmp(40, 4, 4, 8, 0, {0}, {1})},
        {"pixels past the end", [&] { auto b = good; b[10] = 0xF0; return b; }()},
        {"huge header", [&] { auto b = good; b[17] = 0x7F; return b; }()},
    };
    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        TBitmap b = Gradient(3, 3);
        EXPECT_FALSE(ReadBmp(Span(bytes), b));
        // A failed read must not touch the caller's bitmap, not even its size or a few rows, so a
        // reader may hand over its result only once the whole file has proved good.
        EXPECT_EQ(PixelsOf(b), PixelsOf(Gradient(3, 3)));
    }
}

TEST(PngFiles, RoundTripsExactly)
{
    TBitmap source = Gradient(17, 9);
    auto bytes = WritePng(source);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
    TBitmap read;
    ASSERT_TRUE(ReadPng(Span(*bytes), read));
    EXPECT_EQ(PixelsOf(read), PixelsOf(source));
    // A bitmap that was never given a size yields no PNG at all, so callers must test the result
    // before using it.
    EXPECT_FALSE(WritePng(TBitmap()));
}

// Where CMake keeps its Windows templates, whatever its version.
std::string CMakeTemplates()
{
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception, and the function returns an empty path.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share", error))
        if (entry.path().filename().string().starts_with("cmake-"))
            return (entry.path() / "Templates" / "Windows").string();
    return {};
}

// PNG files the system's packages ship: palettes, grey with alpha,
// interlacing, 2-bit colour maps, made by other programs.
std::vector<std::string> InstalledPngs()
{
    std::vector<std::string> found;
    for (const std::string& dir : {std::string("/usr/share/doc/libpng-dev/examples"), CMakeTemplates()}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
            if (entry.path().extension() == ".png") found.push_back(entry.path().string());
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/icons", error)) {
        // The limit applies to the icon tree, which can be very large. Files from the two
        // directories above are all taken, even if they number more than 12.
        if (found.size() >= 12) break;
        if (entry.path().extension() == ".png") found.push_back(entry.path().string());
    }
    return found;
}

TEST(PngFiles, FilesOfOtherProgramsLoadAndSurviveBothFormats)
{
    std::vector<std::string> files = InstalledPngs();
    if (files.empty()) GTEST_SKIP() << "no PNG files installed";
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        auto bytes = ReadWholeFile(path);
        ASSERT_TRUE(bytes);
        // The size as the file's header gives it.
        ASSERT_GE(bytes->size(), 24u);
        // PNG numbers are big-endian. Width and height follow the 8-byte signature and the first
        // chunk's length and type, hence offsets 16 and 20 and the minimum of 24 bytes.
        auto be32 = [&](size_t at) {
            return int32_t(uint32_t((*bytes)[at]) << 24 | uint32_t((*bytes)[at + 1]) << 16 |
                           uint32_t((*bytes)[at + 2]) << 8 | (*bytes)[at + 3]);
        };
        TBitmap read;
        ASSERT_TRUE(ReadPng(Span(*bytes), read));
        EXPECT_EQ(read.Width(), be32(16));
        EXPECT_EQ(read.Height(), be32(20));
        TBitmap again;
        ASSERT_TRUE(ReadPng(Span(*WritePng(read)), again));
        // Exact equality can be asked even of pictures with transparency, since the first read has
        // already blended it away and the bitmap holds plain colours.
        EXPECT_EQ(PixelsOf(again), PixelsOf(read));
        ASSERT_TRUE(ReadBmp(Span(WriteBmp(read)), again));
        EXPECT_EQ(PixelsOf(again), PixelsOf(read));
    }
}

TEST(PngFiles, TransparencyIsLaidOverWhiteAndDamageIsRefused)
{
    auto bytes = ReadWholeFile(CMakeTemplates() + "/SmallLogo.png");
    if (!bytes) GTEST_SKIP() << "no grey and alpha PNG installed";
    TBitmap read;
    ASSERT_TRUE(ReadPng(Span(*bytes), read));
    // The corners of the logo are transparent.
    EXPECT_EQ(read.Pixel(0, 0), 0xFFFFFF);
    // Half the file must count as damage, not as a picture with its lower part missing.
    std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + std::ptrdiff_t(bytes->size() / 2));
    TBitmap kept = Gradient(2, 2);
    EXPECT_FALSE(ReadPng(Span(cut), kept));
    EXPECT_FALSE(ReadPng({}, kept));
    EXPECT_EQ(PixelsOf(kept), PixelsOf(Gradient(2, 2)));
}

TEST(JpegFiles, RoundTripsCloselyThroughTheInstalledHooks)
{
    TBitmap source(32, 16);
    // The colours meet at x = 16, a multiple of JPEG's 8-pixel blocks and of the 16-pixel units
    // used with halved colour resolution, so no block mixes them and the flat areas stay close to
    // their source.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x) source.SetPixel(x, y, x < 16 ? 0x0000C0 : 0x40C040);
    auto bytes = WriteJpeg(source);
    ASSERT_TRUE(bytes);
    TBitmap read;
    ASSERT_TRUE(ReadJpeg(Span(*bytes), read));
    ASSERT_EQ(read.Width(), 32);
    // Channels are compared one by one. As whole numbers, a difference of 1 in blue would count as
    // 65536.
    auto near = [](int32_t a, int32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > 12) return false;
        return true;
    };
    EXPECT_TRUE(near(read.Pixel(4, 8), 0x0000C0));
    EXPECT_TRUE(near(read.Pixel(28, 8), 0x40C040));
    TBitmap kept = Gradient(2, 2);
    std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + 20);
    EXPECT_FALSE(ReadJpeg(Span(cut), kept));
    EXPECT_FALSE(ReadJpeg(Span(WriteBmp(source)), kept));
    EXPECT_EQ(PixelsOf(kept), PixelsOf(Gradient(2, 2)));
}

class BitmapFileNames : public ::testing::Test {
protected:
    // The hooks are global, and one test installs lambdas that refer to its local variables.
    // Restoring them in the destructor also covers a test that stops early on a failed ASSERT.
    ~BitmapFileNames() override { SetJpegHooks(LibJpegHooks()); }
    // The path comes from the helper that writes files, so tests remove the file before saving. A
    // later existence check then speaks for SaveToFile alone.
    std::string Path(const std::string& name) { return WriteTempFile(name, {}); }
};

TEST_F(BitmapFileNames, TheExtensionChoosesTheFormatExactly)
{
    auto wrapper = MakeRef<TZCMABitmap>();
    IDispatch* script = wrapper.get();
    TBitmap source = Gradient(6, 4);
    std::string bmp = WriteTempFile("picture.bmp", WriteBmp(source));
    std::string upper = WriteTempFile("picture.BMP", WriteBmp(source));

    // Both files hold the same bytes, so only the case of the extension can make the difference.
    // This has to come before the good load, while a width of 0 still proves that nothing was
    // read.
    EXPECT_EQ(Call(script, u"LoadFromFile", {Text(upper)}), Variant::Null());
    EXPECT_EQ(wrapper->Bitmap()->Width(), 0);
    Call(script, u"LoadFromFile", {Text(bmp)});
    EXPECT_EQ(PixelsOf(*wrapper->Bitmap()), PixelsOf(source));

    for (const char* name : {"copy.png", "copy.jpg", "copy.jpeg", "copy.bmp"}) {
        SCOPED_TRACE(name);
        std::string path = Path(name);
        std::filesystem::remove(path);
        Call(script, u"SaveToFile", {Text(path)});
        auto copy = MakeRef<TZCMABitmap>();
        Call(copy.get(), u"LoadFromFile", {Text(path)});
        EXPECT_EQ(copy->Bitmap()->Width(), 6);
        // Matches both .jpg and .jpeg, which are lossy; for them only the width is checked.
        if (std::string(name).find(".jp") == std::string::npos) {
            EXPECT_EQ(PixelsOf(*copy->Bitmap()), PixelsOf(source));
        }
    }
    std::string other = Path("copy.gif");
    std::filesystem::remove(other);
    Call(script, u"SaveToFile", {Text(other)});
    EXPECT_FALSE(std::filesystem::exists(other));
    // Errors are swallowed: a missing file and a directory load nothing.
    EXPECT_EQ(Invoke(script, u"LoadFromFile", M, {Text("/nonexistent/x.png")}).Status, S_OK);
    EXPECT_EQ(Invoke(script, u"SaveToFile", M, {Text("/nonexistent/dir/x.bmp")}).Status, S_OK);
    EXPECT_EQ(PixelsOf(*wrapper->Bitmap()), PixelsOf(source));
}

TEST_F(BitmapFileNames, WithoutJpegHooksJpegFilesAreLeftAlone)
{
    std::string jpg = Path("hookless.jpg");
    std::filesystem::remove(jpg);
    // Empty hooks stand for a host without JPEG support. Saving and loading still report S_OK, and
    // the save must not even create the file.
    SetJpegHooks({});
    auto wrapper = MakeRef<TZCMABitmap>();
    wrapper->Bitmap()->SetSize(3, 3);
    EXPECT_EQ(Invoke(wrapper.get(), u"SaveToFile", M, {Text(jpg)}).Status, S_OK);
    EXPECT_FALSE(std::filesystem::exists(jpg));
    EXPECT_EQ(Invoke(wrapper.get(), u"LoadFromFile", M, {Text(jpg)}).Status, S_OK);

    // A host's own hooks see the bitmap, the stream and the format name.
    std::string format;
    SetJpegHooks({[](TBitmap& b, std::istream& in) {
                      std::string text;
                      in >> text;
                      b.SetSize(int32_t(text.size()), 1);
                  },
                  [&](const TBitmap& b, std::ostream& out, std::string_view f) {
                      // The save hook writes one x per column and the load hook turns the length
                      // of the word back into a width, so a 3-pixel-wide bitmap travels as "xxx".
                      format = f;
                      out << std::string(size_t(b.Width()), 'x');
                  }});
    Call(wrapper.get(), u"SaveToFile", {Text(jpg)});
    EXPECT_EQ(format, "JPEG");
    // Shrunk to 1 first, so that the width of 3 at the end can come only from the load hook.
    wrapper->Bitmap()->SetSize(1, 1);
    Call(wrapper.get(), u"LoadFromFile", {Text(jpg)});
    EXPECT_EQ(wrapper->Bitmap()->Width(), 3);
}

}  // namespace
}  // namespace kartolo::test
