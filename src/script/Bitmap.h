#pragma once
// A true-colour picture in memory with the pen and brush that draw on it:
// the bitmap that script pictures, glyphs and picture parameter values carry.
//
// Pixels are 32-bit words 0xFFRRGGBB (bytes B, G, R, 0xFF in memory), rows top
// to bottom without padding, so a QImage in Format_RGB32 can share the buffer.
// The bits per pixel and the palette of the file a picture was read from are
// kept, so that saving it writes the same kind of file where its colours allow.
//
// Pixel and SetPixel work on the buffer directly.  Lines, rectangles and
// ellipses are drawn through the Canvas port: each call opens a canvas over
// the bitmap with the installed factory (the Qt layer installs one), selects
// the pen and the brush, draws and closes it.  Without a factory they draw
// nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Canvas.h"

namespace kartolo {

// Pen and brush styles by number, as scripts name them.
enum BitmapPenStyle : int32_t {
    PenSolid = 0, PenDash = 1, PenDot = 2, PenDashDot = 3, PenDashDotDot = 4, PenClear = 5, PenInsideFrame = 6,
};
enum BitmapBrushStyle : int32_t {
    BrushSolid = 0, BrushClear = 1, BrushHorizontal = 2, BrushVertical = 3, BrushFDiagonal = 4,
    BrushBDiagonal = 5, BrushCross = 6, BrushDiagCross = 7,
};

class TBitmap {
public:
    // Larger pictures are refused, so that neither a script nor a file can
    // make the program allocate without bound.
    static constexpr int32_t MaxSide = 32768;
    static constexpr int64_t MaxPixels = int64_t(1) << 25;
    static constexpr uint32_t White = 0xFFFFFFFF;

    TBitmap() = default;
    // White; an impossible size gives an empty bitmap.
    TBitmap(int32_t width, int32_t height);

    static bool SizeAllowed(int64_t width, int64_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }
    // Keeps the pixels both sizes share and makes the new ones white.  False,
    // and nothing changes, for a size below 0 or beyond the limits.
    bool SetSize(int32_t width, int32_t height);

    // 0x00BBGGRR; -1 outside the picture.
    int32_t Pixel(int32_t x, int32_t y) const;
    // Ignored outside the picture.
    void SetPixel(int32_t x, int32_t y, int32_t color);

    // Raw pixels, Width() × Height() words.
    uint32_t* Data() { return m_pixels.data(); }
    const uint32_t* Data() const { return m_pixels.data(); }
    uint32_t* Row(int32_t y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
    const uint32_t* Row(int32_t y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }
    // Takes over `pixels` (width × height words); false when they do not fit.
    bool Assign(int32_t width, int32_t height, std::vector<uint32_t> pixels);

    // 1, 4, 8, 24 or 32; 24 for a new bitmap.
    int BitsPerPixel() const { return m_bitsPerPixel; }
    // Palette entries as 0xFFRRGGBB pixel words, for 1, 4 and 8 bits.
    const std::vector<uint32_t>& Palette() const { return m_palette; }
    void SetFormat(int bitsPerPixel, std::vector<uint32_t> palette);

    int32_t PenColor() const { return m_penColor; }
    void SetPenColor(int32_t color) { m_penColor = color; }
    int32_t PenStyle() const { return m_penStyle; }
    void SetPenStyle(int32_t style) { m_penStyle = style; }
    int32_t BrushColor() const { return m_brushColor; }
    void SetBrushColor(int32_t color) { m_brushColor = color; }
    int32_t BrushStyle() const { return m_brushStyle; }
    void SetBrushStyle(int32_t style) { m_brushStyle = style; }

    // The pen and the brush as the Canvas port draws them: the port dots
    // every broken pen style and draws the hatches as 8 × 8 patterns.
    TPen CanvasPen() const;
    TBrush CanvasBrush() const;

    // Left, top inclusive; right, bottom exclusive; the end point of a line
    // is not drawn.
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);

    static uint32_t ToPixel(int32_t color);
    static int32_t FromPixel(uint32_t pixel);

private:
    template <class DrawCall>
    void Draw(DrawCall draw);

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels;
    int m_bitsPerPixel = 24;
    std::vector<uint32_t> m_palette;
    int32_t m_penColor = 0;
    int32_t m_penStyle = PenSolid;
    int32_t m_brushColor = 0xFFFFFF;
    int32_t m_brushStyle = BrushSolid;
};

// Opens a canvas that draws into the bitmap's pixels and has finished
// writing them when it is destroyed.
using BitmapCanvasFactory = std::function<std::unique_ptr<Canvas>(TBitmap& bitmap)>;
// Process-wide; an empty factory removes it.
void SetBitmapCanvasFactory(BitmapCanvasFactory factory);
bool BitmapCanvasFactoryInstalled();

}  // namespace kartolo
