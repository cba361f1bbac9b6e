/*
 * Builds map objects from a few plain arguments and makes the raw bytes that rasters, decimals and
 * BMP images are stored as. The object helpers stack up: a rectangle becomes an area, and areas
 * and lines both start as a polyline with its tops and colour. Each returns a reference to the
 * object already on its layer, so the caller goes on to add names, a key or a caption style. Texts
 * pass through one conversion to Windows-1251 on their way into the parameters. The byte builders
 * ask a callback for each pixel, counted from the top-left, and turn the rows over themselves.
 */
#include "demo/DemoBuild.h"

#include <cstring>

#include "base/ByteWriter.h"
#include "base/Cp1251.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"

namespace kartolo::demo {
namespace {

// Add returns the index under which Item finds the new object.
TMapObject& NewObject(TMapObjects& layer, int32_t type) { return *layer.Item(layer.Add(type)); }

TMapObject& NewPolyline(TMapObjects& layer, std::span<const TPoint> tops, int32_t color)
{
    TMapObject& polyline = NewObject(layer, ObjectPolyline);
    for (const TPoint& p : tops) polyline.AddTop(p.X, p.Y);
    polyline.SetColor(color);
    return polyline;
}

// An empty text skips the call, so it does not erase a value set earlier.
void SetIfGiven(TObjectParam& params, int32_t id, std::string_view utf8)
{
    if (!utf8.empty()) params.SetText(id, Text(utf8));
}

}  // namespace

std::string Text(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

void SetNames(TMapObject& object, std::string_view name, std::string_view caption, std::string_view owner)
{
    TObjectParam& params = *object.Params();
    SetIfGiven(params, MapObjectParam::Name, name);
    SetIfGiven(params, MapObjectParam::Caption, caption);
    SetIfGiven(params, MapObjectParam::Owner, owner);
}

void SetKey(TMapObject& object, std::string_view key) { object.Params()->SetText(MapObjectParam::Key, Text(key)); }

// Layers are appended, so the order of calls decides the layer indices that other code uses.
TMapObjects& NewLayer(TMapPage& page, std::string_view key, std::string_view name)
{
    TMapObjects& layer = *page.Layer(page.AddLayer());
    layer.Params()->SetText(LayerParam::Key, Text(key));
    layer.Params()->SetText(LayerParam::Name, Text(name));
    return layer;
}

// No line width is set here: width 0 is what makes a polyline an area. With the default pattern of
// -1 only `color` fills it.
TMapObject& AddArea(TMapObjects& layer, std::span<const TPoint> tops, int32_t color, int32_t pattern, int32_t colorA)
{
    TMapObject& area = NewPolyline(layer, tops, color);
    SetPattern(area, pattern, color, colorA);
    return area;
}

// Also works on a finished area, replacing its earlier colour and pattern.
void SetPattern(TMapObject& area, int32_t pattern, int32_t color, int32_t colorA)
{
    area.SetColor(color);
    area.SetMarkIndex(pattern);
    area.SetColorA(colorA);
}

TMapObject& AddRectangle(TMapObjects& layer, TBox box, int32_t color, int32_t pattern, int32_t colorA)
{
    const int32_t right = box.X + box.Width, bottom = box.Y + box.Height;
    // The corners run around the box, and the first is not repeated at the end: {10, 20, 30, 40}
    // gives (10,20), (40,20), (40,60), (10,60).
    const TPoint corners[] = {{box.X, box.Y}, {right, box.Y}, {right, bottom}, {box.X, bottom}};
    return AddArea(layer, corners, color, pattern, colorA);
}

TMapObject& AddLine(TMapObjects& layer, std::span<const TPoint> tops, uint8_t width, int32_t color, int32_t decoration)
{
    TMapObject& line = NewPolyline(layer, tops, color);
    line.SetLineWidth(width);
    // The mark index holds a decoration for a line but a fill pattern for an area.
    line.SetMarkIndex(decoration);
    return line;
}

// Picture 3 gives the colour word 0x03000000. The shift is done unsigned because 128 or more
// reaches the sign bit; only the low 8 bits of `picture` survive.
TMapObject& AddSymbolRef(TMapObjects& layer, TPoint at, int32_t mark, int32_t picture, bool constSize)
{
    TMapObject& ref = NewObject(layer, ObjectSymbolRef);
    ref.SetPosition(at.X, at.Y);
    ref.SetMarkIndex(mark);
    // The picture index rides in the top byte of the colour word.
    ref.SetColor(int32_t(uint32_t(picture) << 24));
    ref.SetConstSize(constSize);
    return ref;
}

TMapObject& AddLabel(TMapObjects& layer, TBox box, std::string_view caption, int32_t size, int32_t color,
                     int32_t orientation)
{
    TMapObject& label = NewObject(layer, ObjectBitmap);
    label.SetPosition(box.X, box.Y);
    // The empty raster leaves the box with a size but no pixels; the caption starts at the box's
    // corner.
    label.SetBitmap(box.Width, box.Height, {});
    label.Params()->SetText(MapObjectParam::Caption, Text(caption));
    SetCaptionStyle(label, {0, 0}, size, color, orientation);
    return label;
}

void SetCaptionStyle(TMapObject& object, TPoint offset, int32_t size, int32_t color, int32_t orientation)
{
    object.SetCaptionX(offset.X);
    object.SetCaptionY(offset.Y);
    object.SetCaptionSize(size);
    object.SetCaptionColor(color);
    object.SetCaptionOrientation(orientation);
}

std::vector<uint8_t> Raster(int32_t width, int32_t height, const std::function<bool(int, int)>& pixel)
{
    // Rows are rounded up to 32-bit words: width 33 takes 2 words, or 8 bytes.
    const size_t rowBytes = size_t((width + 31) / 32) * 4;
    std::vector<uint8_t> bits(rowBytes * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so y = 0 lands in the last one.
        uint8_t* row = bits.data() + size_t(height - 1 - y) * rowBytes;
        // Pixel x = 10 is bit 0x80 >> 2 = 0x20 of byte 1.
        for (int x = 0; x < width; ++x)
            if (pixel(x, y)) row[x / 8] = uint8_t(row[x / 8] | (0x80 >> (x % 8)));
    }
    return bits;
}

void SetDecimal(TObjectParam& params, int32_t id, float value)
{
    std::string bytes(4, '\0');
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    // Shifting writes the low byte first whatever the host's byte order: 1.0f is 0x3F800000 and is
    // stored as 00 00 80 3F.
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(uint8_t(bits >> (8 * i)));
    params.SetBytes(id, std::move(bytes));
}

std::string BmpImage(int32_t width, int32_t height, const std::function<int32_t(int, int)>& color)
{
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16.
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * uint32_t(height);
    ByteWriter out;
    out.WriteU8('B');
    out.WriteU8('M');
    // The pixels start after 54 bytes: a 14-byte file header and a 40-byte info header.
    out.WriteU32(54 + pixelBytes);
    out.WriteU32(0);
    out.WriteU32(54);
    out.WriteU32(40);
    out.WriteI32(width);
    // A positive height declares the rows bottom-up, which is why the loop below starts at the
    // last y.
    out.WriteI32(height);
    out.WriteU8(1);  // planes, 16-bit
    out.WriteU8(0);
    out.WriteU8(24);  // bits per pixel, 16-bit
    out.WriteU8(0);
    out.WriteU32(0);  // no compression
    out.WriteU32(pixelBytes);
    out.WriteI32(2835);  // 72 dpi
    out.WriteI32(2835);
    out.WriteU32(0);
    out.WriteU32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const auto c = uint32_t(color(x, y));
            out.WriteU8(uint8_t(c >> 16));  // blue, green, red in file order
            out.WriteU8(uint8_t(c >> 8));
            out.WriteU8(uint8_t(c));
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowBytes; ++pad) out.WriteU8(0);
    }
    const auto& bytes = out.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace kartolo::demo
