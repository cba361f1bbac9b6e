/*
 * Holds the pixel buffer of a picture, converts between script colours and pixel words, and draws
 * shapes on it. SetSize and Assign check the size before they touch a member, so a refused call
 * changes nothing. The shape methods all pass through Draw, which gets a canvas from the
 * process-wide factory and hands it the current pen and brush.
 */
#include "script/Bitmap.h"

#include <algorithm>
#include <utility>

namespace kartolo {
namespace {

BitmapCanvasFactory& Factory()
{
    // Built on first use, so installing a factory does not depend on the order in which static
    // objects are initialised.
    static BitmapCanvasFactory factory;
    return factory;
}

// The 8 × 8 cell of a hatch: whether pixel (x, y) lies on a hatch line.
bool OnHatch(int32_t style, int x, int y)
{
    switch (style) {
    case BrushHorizontal: return y == 0;
    case BrushVertical: return x == 0;
    case BrushFDiagonal: return x == y;
    case BrushBDiagonal: return x + y == 7;
    case BrushCross: return x == 0 || y == 0;
    default: return false;
    }
}

}  // namespace

void SetBitmapCanvasFactory(BitmapCanvasFactory factory) { Factory() = std::move(factory); }

bool BitmapCanvasFactoryInstalled() { return bool(Factory()); }

TBitmap::TBitmap(int32_t width, int32_t height) { SetSize(width, height); }

bool TBitmap::SizeAllowed(int64_t width, int64_t height)
{
    // The product is 64-bit, so it cannot overflow once both sides have passed. Both limits count:
    // 32768 × 1024 is exactly MaxPixels, while 32768 × 1025 is refused.
    return width >= 0 && height >= 0 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

bool TBitmap::SetSize(int32_t width, int32_t height)
{
    if (!SizeAllowed(width, height)) return false;
    if (width == m_width && height == m_height) return true;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), White);
    int32_t keepWidth = std::min(width, m_width);
    // Row steps by m_width, so the old rows must be copied before the members take the new size.
    for (int32_t y = 0; y < std::min(height, m_height); ++y)
        std::copy_n(Row(y), keepWidth, pixels.data() + size_t(y) * size_t(width));
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
    return true;
}

bool TBitmap::Assign(int32_t width, int32_t height, std::vector<uint32_t> pixels)
{
    if (!SizeAllowed(width, height) || pixels.size() != size_t(width) * size_t(height)) return false;
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
    return true;
}

void TBitmap::SetFormat(int bitsPerPixel, std::vector<uint32_t> palette)
{
    m_bitsPerPixel = bitsPerPixel;
    m_palette = std::move(palette);
}

uint32_t TBitmap::ToPixel(int32_t color)
{
    auto c = uint32_t(color);
    // Swaps red and blue and forces the top byte: 0x000000FF, a script's red, becomes 0xFFFF0000.
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int32_t TBitmap::FromPixel(uint32_t pixel)
{
    // The top byte is dropped, so no colour can be mistaken for the -1 that Pixel returns outside
    // the picture.
    return int32_t(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
}

int32_t TBitmap::Pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
    return FromPixel(Row(y)[x]);
}

void TBitmap::SetPixel(int32_t x, int32_t y, int32_t color)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) Row(y)[x] = ToPixel(color);
}

TPen TBitmap::CanvasPen() const
{
    switch (m_penStyle) {
    case PenClear: return TPen::None();
    case PenDash: case PenDot: case PenDashDot: case PenDashDotDot: return TPen::Dotted(m_penColor);
    // PenSolid, PenInsideFrame and unknown style numbers all end here.
    default: return TPen::Solid(1, m_penColor);
    }
}

TBrush TBitmap::CanvasBrush() const
{
    switch (m_brushStyle) {
    case BrushSolid: return TBrush::Solid(m_brushColor);
    case BrushClear: return TBrush::Hollow();
    case BrushDiagCross: return TBrush::DiagCross(m_brushColor);
    default: break;
    }
    // The five line hatches are built here as a cell; an unknown style number gives a cell with no
    // line pixels.
    TMonoRaster cell(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) cell.SetPixel(x, y, OnHatch(m_brushStyle, x, y));
    return TBrush::Pattern(cell.View(), 0xFFFFFF, m_brushColor, TPoint{0, 0});
}

template <class DrawCall>
void TBitmap::Draw(DrawCall draw)
{
    if (!Factory() || Empty()) return;
    // The canvas is destroyed on return, so the pixels are complete when a shape method ends.
    std::unique_ptr<Canvas> canvas = Factory()(*this);
    if (!canvas) return;
    canvas->SetPen(CanvasPen());
    canvas->SetBrush(CanvasBrush());
    draw(*canvas);
}

void TBitmap::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Draw([&](Canvas& c) { c.DrawLine(x1, y1, x2, y2); });
}

void TBitmap::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Draw([&](Canvas& c) { c.DrawRectangle(left, top, right, bottom); });
}

void TBitmap::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Draw([&](Canvas& c) { c.DrawEllipse(left, top, right, bottom); });
}

}  // namespace kartolo
