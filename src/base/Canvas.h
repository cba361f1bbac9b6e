#pragma once
// The drawing surface of the core.
//
// Everything the map, the networks, the overlay and the printing draw goes
// through a Canvas: the Qt layer implements it with QPainter (QtCanvas), the
// tests record it call by call (RecordingCanvas).  It offers what the drawing
// code of this program needs from a device context and nothing more.
//
// Coordinates
//   Integer device pixels, x to the right, y downwards, (0, 0) the top-left
//   pixel of the surface.  The world transform (below) maps drawing
//   coordinates to device pixels; clip shapes and surface copies are always in
//   device pixels and the world transform does not apply to them.
//
//   What a call covers:
//   - DrawLine (x1, y1, x2, y2) lights the pixels from the first point up to,
//     but not including, the second.  A polyline likewise leaves out only the
//     pixel of its last point; its inner vertices are drawn once.
//   - DrawRectangle and DrawEllipse (left, top, right, bottom) take a bounding
//     box with left and top inclusive, right and bottom exclusive: a
//     one-pixel pen on Rectangle(0, 0, 10, 5) draws columns 0..9 and rows 0..4.
//     Without a pen only the interior is filled, which is one pixel narrower
//     and shorter.  While a rotation is set the box includes its right and
//     bottom edges.  Left > right or top > bottom are swapped; an empty box
//     draws nothing.
//   - DrawArc draws the counter-clockwise arc of the ellipse in the box from
//     the ray through (xStart, yStart) to the ray through (xEnd, yEnd), both
//     rays from the box centre.  Equal rays give the whole ellipse.
//   - DrawPolygon closes the outline itself, draws the whole outline (its
//     right and bottom edges included) and fills with the alternate
//     (even-odd) rule: a pixel is filled when its centre lies inside.
//   - FillRect (left, top, right, bottom, colour) fills left/top inclusive,
//     right/bottom exclusive with a plain colour, the pen and the brush left
//     as they are.
//   - DrawText (x, y) puts the top-left corner of the text's cell at (x, y);
//     with an escapement the cell turns about that corner.
//
// Pens
//   Solid or dotted, of a width in pixels, or none.  Widths 0 and 1 draw
//   one-pixel lines; wider pens draw round ends and joins centred on the
//   line.  A dotted pen is three pixels on, three off; its gaps take the
//   background colour in opaque background mode and stay untouched in
//   transparent mode.  Dots exist only for one-pixel pens: a wider dotted pen
//   draws solid, as on the original surfaces.
//
// Brushes
//   Solid, hollow (no fill), a hatch of crossing diagonals (an 8 × 8 cell,
//   gaps as for dotted pens) or a pattern: a 1-bit raster tiled over the fill
//   with its clear pixels in one colour and its set pixels in another (the
//   background mode does not apply).  The pattern's top-left pixel lies on
//   the brush origin, a device pixel, and the tiles repeat from there.
//
// Text
//   UTF-8 (model text converts with Cp1251::ToUtf8).  The caption font is
//   "Times New Roman", bold, at a cell height in pixels (ascent plus descent,
//   as the original fonts were sized), turned by an escapement in tenths of a
//   degree counter-clockwise.  The default font is the surface's own sans
//   serif face with a 16-pixel cell.  Text is drawn in the text colour; in
//   opaque background mode its cell is filled with the background colour
//   first.  MeasureText gives the width and height of a text in the current
//   font as if it had no escapement; a cell height below 1 draws nothing.
//
// Colours are 0x00BBGGRR (0x0000FF is red); the top byte is ignored.
//
// 1-bit rasters
//   Laid out as the map's bitmap objects store them: rows bottom-up (the first
//   stored row is the bottom row of the picture), every row padded to whole
//   32-bit words, within each byte the most significant bit first.  Bit 1 is
//   a set pixel.  DrawMonoRaster stretches the whole raster into a
//   destination box: set pixels take one colour, clear pixels leave what was
//   there.
//
// Stretching
//   When a raster or a surface copy is shrunk, the stretch mode decides which
//   source pixels survive.  BlackOnWhite (the default) merges the source
//   pixels that fall on one destination pixel with a bitwise AND, so dark
//   pixels win and a raster pixel stays set only when all of its source
//   pixels are set; ColorOnColor keeps one source pixel and drops the rest.
//   Destination pixel i takes source pixels floor(i × s ÷ d) up to, not
//   including, floor((i + 1) × s ÷ d) (at least one); enlarging repeats
//   pixels the same way in both modes.
//
// World transform
//   Identity, or a rotation about a centre given by its cosine and sine:
//   x' = cx + (x − cx)·cos − (y − cy)·sin, y' = cy + (x − cx)·sin + (y − cy)·cos.
//   It applies to every drawing call (lines, shapes, text, rasters, fills).
//
// Clipping
//   A rectangle (left/top inclusive, right/bottom exclusive) or a polygon
//   (pixels whose centres lie inside, alternate rule) in device pixels.
//   A polygon of fewer than three corners clips everything away.  Setting a
//   clip replaces the previous one; ResetClip removes it.  Every drawing call
//   and every copy is clipped.
//
// Memory surfaces
//   CreateMemorySurface makes an off-screen surface of the given size that
//   can be copied onto this one (black at first, fresh state, no clip).  It is never null: a
//   surface that cannot be made (a size below 1 or too large to allocate)
//   takes every call and draws nothing.  CopySurface draws a whole memory
//   surface of the same implementation into a destination box of this one,
//   stretched by this surface's stretch mode.
//
// Ownership
//   The original drew by create, select, draw, delete.  Here pens, brushes and
//   fonts are plain values: SetPen, SetBrush and SetFont select a value into
//   the surface, and it stays selected until the next Set.  A pattern brush
//   holds its own copy of its raster, so the caller's bits may go at once;
//   DrawMonoRaster reads the caller's bits during the call only.  Memory
//   surfaces belong to whoever asked for them; they are independent of the
//   surface that made them.
//
// A fresh surface: solid black one-pixel pen, solid white brush, default font,
// black text, opaque background in white, BlackOnWhite stretching, identity
// transform, no clip.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/Geometry.h"

namespace kartolo {

// 0x00BBGGRR.
using TColor = int32_t;

// A 1-bit raster the caller owns, in the layout described above.
struct TMonoBits {
    int32_t Width = 0;
    int32_t Height = 0;
    std::span<const uint8_t> Bits;

    // Bytes of one stored row: the width rounded up to whole 32-bit words.
    static size_t RowBytes(int32_t width);
    // A size of at least 1 × 1 and enough bits for it.
    bool IsValid() const;
    // y counts from the top of the picture.  Only for a valid raster and a
    // pixel inside it.
    bool Pixel(int32_t x, int32_t y) const;
};

// A 1-bit raster that owns its bits.
struct TMonoRaster {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Bits;

    TMonoRaster() = default;
    // All pixels clear; a size below 1 in either direction gives an empty raster.
    TMonoRaster(int32_t width, int32_t height);
    static TMonoRaster CopyOf(const TMonoBits& bits);

    TMonoBits View() const { return {Width, Height, Bits}; }
    // y counts from the top; pixels outside are ignored.
    void SetPixel(int32_t x, int32_t y, bool set);
    friend bool operator==(const TMonoRaster&, const TMonoRaster&) = default;
};

enum class PenKind : uint8_t { Solid, Dot, None };

struct TPen {
    PenKind Kind = PenKind::Solid;
    int32_t Width = 0;
    TColor Color = 0;

    static TPen Solid(int32_t width, TColor color) { return {PenKind::Solid, width, color}; }
    static TPen Dotted(TColor color) { return {PenKind::Dot, 1, color}; }
    static TPen None() { return {PenKind::None, 0, 0}; }
    friend bool operator==(const TPen&, const TPen&) = default;
};

enum class BrushKind : uint8_t { Solid, Hollow, DiagCross, Pattern };

struct TBrush {
    BrushKind Kind = BrushKind::Solid;
    // Solid and DiagCross: the colour.  Pattern: the colour of clear pixels.
    TColor Color = 0xFFFFFF;
    // Pattern: the colour of set pixels.
    TColor SetColor = 0;
    // DiagCross and Pattern: the device pixel where a tile starts.
    TPoint Origin;
    // Pattern only; shared between copies of the brush, never changed.
    std::shared_ptr<const TMonoRaster> Raster;

    static TBrush Solid(TColor color);
    static TBrush Hollow();
    static TBrush DiagCross(TColor color);
    // Copies the bits.  An invalid raster makes a brush that fills nothing.
    static TBrush Pattern(const TMonoBits& bits, TColor clearColor, TColor setColor, TPoint origin);

    // Patterns compare by their pixels.
    friend bool operator==(const TBrush& a, const TBrush& b);
};

enum class FontKind : uint8_t { Default, Caption };

struct TFont {
    FontKind Kind = FontKind::Default;
    int32_t CellHeight = DefaultCellHeight;
    // Tenths of a degree, counter-clockwise.
    int32_t Escapement = 0;

    static constexpr int32_t DefaultCellHeight = 16;
    static TFont Default() { return {}; }
    static TFont Caption(int32_t cellHeight, int32_t escapement = 0)
    {
        return {FontKind::Caption, cellHeight, escapement};
    }
    friend bool operator==(const TFont&, const TFont&) = default;
};

enum class BackgroundMode : uint8_t { Transparent, Opaque };
enum class StretchMode : uint8_t { BlackOnWhite, ColorOnColor };

struct TRotation {
    double CenterX = 0;
    double CenterY = 0;
    double Cos = 1;
    double Sin = 0;
    friend bool operator==(const TRotation&, const TRotation&) = default;
};

// What is selected into a surface.
struct TCanvasState {
    TPen Pen = TPen::Solid(0, 0);
    TBrush Brush = TBrush::Solid(0xFFFFFF);
    TFont Font;
    TColor TextColor = 0;
    TColor BackgroundColor = 0xFFFFFF;
    BackgroundMode Background = BackgroundMode::Opaque;
    StretchMode Stretch = StretchMode::BlackOnWhite;
    std::optional<TRotation> Rotation;  // none: identity
    friend bool operator==(const TCanvasState&, const TCanvasState&) = default;
};

enum class CanvasStateItem : uint8_t {
    Pen, Brush, Font, TextColor, BackgroundColor, BackgroundMode, StretchMode, Transform
};

class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // Selection.  Each Set replaces what was selected.
    void SetPen(const TPen& pen);
    void SetBrush(const TBrush& brush);
    void SetFont(const TFont& font);
    void SetTextColor(TColor color);
    void SetBackgroundColor(TColor color);
    void SetBackgroundMode(BackgroundMode mode);
    void SetStretchMode(StretchMode mode);
    void SetRotation(double centerX, double centerY, double cos, double sin);
    void ResetTransform();
    const TCanvasState& State() const { return m_state; }

    // Clipping, in device pixels.
    virtual void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void SetClipPolygon(std::span<const TPoint> points) = 0;
    virtual void ResetClip() = 0;

    // Lines and shapes with the selected pen and brush.
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // Fewer than 2 points draw nothing.
    virtual void DrawPolyline(std::span<const TPoint> points) = 0;
    virtual void DrawPolygon(std::span<const TPoint> points) = 0;
    virtual void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void DrawArc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart,
                         int32_t yStart, int32_t xEnd, int32_t yEnd) = 0;
    virtual void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          TColor color) = 0;

    // Text in the selected font and text colour.
    virtual void DrawText(int32_t x, int32_t y, std::string_view utf8) = 0;
    virtual TSize MeasureText(std::string_view utf8) = 0;

    // The whole raster stretched into the box (left, top, width, height);
    // nothing when the raster is invalid or the box empty.
    virtual void DrawMonoRaster(const TMonoBits& raster, int32_t left, int32_t top, int32_t width,
                                int32_t height, TColor setColor) = 0;

    virtual TSize Size() const = 0;
    virtual std::unique_ptr<Canvas> CreateMemorySurface(int32_t width, int32_t height) = 0;
    // A source of another implementation draws nothing.
    virtual void CopySurface(const Canvas& source, int32_t left, int32_t top, int32_t width,
                             int32_t height) = 0;

protected:
    // Called after a Set, with the new value already in State().
    virtual void StateChanged(CanvasStateItem item) = 0;

private:
    template <class T>
    void Select(T& slot, const T& value, CanvasStateItem item)
    {
        slot = value;
        StateChanged(item);
    }

    TCanvasState m_state;
};

}  // namespace kartolo
