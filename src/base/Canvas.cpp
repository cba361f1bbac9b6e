/*
 * Implements the 1-bit rasters, the brush values and the selection half of the drawing surface.
 * Pixel and SetPixel share one addressing scheme built on RowBytes. The setters all go through
 * Select, which stores the value and then calls StateChanged, so an implementation finds the new
 * value in State() and is told even when nothing differs.
 */
#include "base/Canvas.h"

namespace kartolo {

size_t TMonoBits::RowBytes(int32_t width)
{
    if (width <= 0) return 0;
    // A width of 33 needs two words, so 8 bytes.
    return (size_t(width) + 31) / 32 * 4;
}

bool TMonoBits::IsValid() const
{
    // Also keeps the divisor below from being zero.
    if (Width <= 0 || Height <= 0) return false;
    // Compared by division so that no product can overflow.
    return Bits.size() / RowBytes(Width) >= size_t(Height);
}

bool TMonoBits::Pixel(int32_t x, int32_t y) const
{
    // Rows are stored bottom-up: with Height 10, y = 0 is stored row 9. Within the row, x = 10 is
    // byte 1, bit 5.
    size_t row = size_t(Height - 1 - y);
    uint8_t byte = Bits[row * RowBytes(Width) + size_t(x) / 8];
    return (byte >> (7 - x % 8)) & 1;
}

TMonoRaster::TMonoRaster(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return;
    Width = width;
    Height = height;
    Bits.assign(TMonoBits::RowBytes(width) * size_t(height), 0);
}

TMonoRaster TMonoRaster::CopyOf(const TMonoBits& bits)
{
    TMonoRaster copy;
    if (!bits.IsValid()) return copy;
    copy.Width = bits.Width;
    copy.Height = bits.Height;
    // Bytes beyond the last row are left out; they would make rasters with the same pixels compare
    // unequal.
    size_t used = TMonoBits::RowBytes(bits.Width) * size_t(bits.Height);
    copy.Bits.assign(bits.Bits.begin(), bits.Bits.begin() + ptrdiff_t(used));
    return copy;
}

void TMonoRaster::SetPixel(int32_t x, int32_t y, bool set)
{
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    size_t at = size_t(Height - 1 - y) * TMonoBits::RowBytes(Width) + size_t(x) / 8;
    // The leftmost pixel of a byte is its top bit: x = 10 gives mask 0x20.
    uint8_t mask = uint8_t(0x80 >> (x % 8));
    Bits[at] = set ? uint8_t(Bits[at] | mask) : uint8_t(Bits[at] & ~mask);
}

TBrush TBrush::Solid(TColor color)
{
    TBrush brush;
    brush.Color = color;
    return brush;
}

TBrush TBrush::Hollow()
{
    TBrush brush;
    brush.Kind = BrushKind::Hollow;
    brush.Color = 0;
    return brush;
}

TBrush TBrush::DiagCross(TColor color)
{
    TBrush brush;
    brush.Kind = BrushKind::DiagCross;
    brush.Color = color;
    return brush;
}

TBrush TBrush::Pattern(const TMonoBits& bits, TColor clearColor, TColor setColor, TPoint origin)
{
    TBrush brush;
    brush.Kind = BrushKind::Pattern;
    brush.Color = clearColor;
    brush.SetColor = setColor;
    brush.Origin = origin;
    // Invalid bits still give a raster object, an empty one, so a pattern brush made here has a
    // non-null Raster.
    brush.Raster = std::make_shared<const TMonoRaster>(TMonoRaster::CopyOf(bits));
    return brush;
}

bool operator==(const TBrush& a, const TBrush& b)
{
    if (a.Kind != b.Kind || a.Color != b.Color || a.SetColor != b.SetColor || a.Origin != b.Origin)
        return false;
    // Copies of a brush share their raster, which settles the comparison without reading pixels;
    // two brushes without a raster also end here.
    if (a.Raster == b.Raster) return true;
    if (!a.Raster || !b.Raster) return false;
    return *a.Raster == *b.Raster;
}

void Canvas::SetPen(const TPen& pen) { Select(m_state.Pen, pen, CanvasStateItem::Pen); }

void Canvas::SetBrush(const TBrush& brush) { Select(m_state.Brush, brush, CanvasStateItem::Brush); }

void Canvas::SetFont(const TFont& font) { Select(m_state.Font, font, CanvasStateItem::Font); }

void Canvas::SetTextColor(TColor color)
{
    Select(m_state.TextColor, color, CanvasStateItem::TextColor);
}

void Canvas::SetBackgroundColor(TColor color)
{
    Select(m_state.BackgroundColor, color, CanvasStateItem::BackgroundColor);
}

void Canvas::SetBackgroundMode(BackgroundMode mode)
{
    Select(m_state.Background, mode, CanvasStateItem::BackgroundMode);
}

void Canvas::SetStretchMode(StretchMode mode)
{
    Select(m_state.Stretch, mode, CanvasStateItem::StretchMode);
}

void Canvas::SetRotation(double centerX, double centerY, double cos, double sin)
{
    // Replaces any earlier rotation and does not combine with it. The cosine and sine are stored
    // as given, with no check that they belong to one angle.
    Select(m_state.Rotation, std::optional(TRotation{centerX, centerY, cos, sin}),
           CanvasStateItem::Transform);
}

void Canvas::ResetTransform()
{
    Select(m_state.Rotation, std::optional<TRotation>(), CanvasStateItem::Transform);
}

}  // namespace kartolo
