#include "render/ObjectPainter.h"

#include <vector>

#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "render/DecoratedLine.h"
#include "render/RenderMath.h"
#include "render/SymbolPainter.h"
#include "render/TextPainter.h"

namespace kartolo {
namespace {

struct TView {
    int32_t Ox = 0, Oy = 0;
    double D = 100;
    int32_t W = 0, H = 0;
};

// Where the box of a constant-size object starts: its natural size kept
// around its scaled centre.
TPoint CentredCorner(const TMapObject& o, const TView& v)
{
    const int32_t hw = o.Width() / 2, hh = o.Height() / 2;
    return {TruncScaled(v.D, int64_t(o.X()) - v.Ox + hw, hw), TruncScaled(v.D, int64_t(o.Y()) - v.Oy + hh, hh)};
}

void BlueFrame(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    canvas.SetPen(TPen::Solid(1, SelectionBlue));
    canvas.SetBrush(TBrush::Hollow());
    canvas.DrawRectangle(left, top, right, bottom);
}

void BoxFrame(const TMapObject& o, Canvas& canvas, const TView& v)
{
    BlueFrame(canvas, MapToPx(v.D, o.X(), v.Ox), MapToPx(v.D, o.Y(), v.Oy),
              ScalePx(v.D, int64_t(o.X()) + o.Width() - v.Ox), ScalePx(v.D, int64_t(o.Y()) + o.Height() - v.Oy));
}

// The frame of a symbol: around its natural size when it keeps it.
void SymbolFrame(const TMapObject& o, Canvas& canvas, const TView& v)
{
    if (!o.ConstSize()) return BoxFrame(o, canvas, v);
    const TPoint c = CentredCorner(o, v);
    BlueFrame(canvas, c.X, c.Y, ClampToInt32(int64_t(c.X) + o.Width()), ClampToInt32(int64_t(c.Y) + o.Height()));
}

// The raster as stored.  Its rows are laid out for Width; should Width have
// been changed since (a script can), the stored rows are drawn as they are.
TMonoBits RasterOf(const TMapObject& o)
{
    const int32_t words = o.BitmapWordsPerRow();
    const bool laidOutForWidth = o.Width() > 0 && TMonoBits::RowBytes(o.Width()) == size_t(words) * 4;
    return {laidOutForWidth ? o.Width() : words * 32, o.BitmapRows(), o.BitmapBits()};
}

void DrawBitmap(const TMapObject& o, Canvas& canvas, const TView& v)
{
    canvas.DrawMonoRaster(RasterOf(o), MapToPx(v.D, o.X(), v.Ox), MapToPx(v.D, o.Y(), v.Oy), ScalePx(v.D, o.Width()),
                          ScalePx(v.D, o.Height()), o.Color());
    if (o.Selected()) BoxFrame(o, canvas, v);
}

const TMapObject* LibraryObject(const TMapObject& o, int32_t type)
{
    const TMapObject* item = o.Library() ? o.Library()->Item(o.MarkIndex()) : nullptr;
    return item && item->Type() == type ? item : nullptr;
}

// An area's fill.  A fill that names no usable bitmap of the library (the
// system never makes one) fills solid.
TBrush AreaBrush(const TMapObject& o, TPoint origin)
{
    if (o.Selected()) {
        // The hatch starts at the area's first point, as a pattern fill
        // does, so it moves with the map: a picture moved by a pan shows
        // what painting it again would.
        TBrush hatch = TBrush::DiagCross(o.Color());
        hatch.Origin = origin;
        return hatch;
    }
    if (o.MarkIndex() != -1) {
        const TMapObject* pattern = LibraryObject(o, ObjectBitmap);
        if (pattern && RasterOf(*pattern).IsValid())
            return TBrush::Pattern(RasterOf(*pattern), o.Color(), o.ColorA(), origin);
    }
    return TBrush::Solid(o.Color());
}

// The first symbol of the library's symbol list object that decorates a
// line, when it is to be drawn at this scale.
const TMapMark* Decoration(const TMapObject& o, double d, bool& constSize)
{
    const TMapObject* list = LibraryObject(o, ObjectSymbolList);
    const TMapMark* symbol = list && list->PictList() ? list->PictList()->Item(0) : nullptr;
    if (!symbol) return nullptr;
    constSize = list->ConstSize();
    return constSize || ScaledAbove(d, symbol->Size().Height, 2) ? symbol : nullptr;
}

bool DrawPolylineObject(const TMapObject& o, Canvas& canvas, const TView& v)
{
    if (o.TopsCount() < 2) return false;
    static thread_local std::vector<TPoint> points;
    points.clear();
    for (const TPoint& t : o.Tops()) points.push_back({MapToPx(v.D, t.X, v.Ox), MapToPx(v.D, t.Y, v.Oy)});

    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.SetPen(TPen::Solid(ScalePx(v.D, o.LineWidth()), o.Color()));
    if (o.LineWidth() == 0) {
        canvas.SetBrush(AreaBrush(o, points.front()));
        canvas.DrawPolygon(points);
    } else {
        bool constSize = false;
        if (const TMapMark* symbol = Decoration(o, v.D, constSize)) {
            DrawDecoratedLine(canvas, points, *symbol, v.D, constSize);
            canvas.SetClipRect(0, 0, v.W, v.H);
        } else {
            canvas.DrawPolyline(points);
        }
    }
    if (o.Selected()) {
        canvas.SetPen(TPen::Solid(1, SelectionRed));
        canvas.SetBrush(TBrush::Solid(SelectionRed));
        for (const TPoint& p : points) canvas.DrawEllipse(p.X - 3, p.Y - 3, p.X + 3, p.Y + 3);
    }
    return true;
}

// The library object shows with this object's colour, picture and size
// mode; everything it had is put back afterwards, its box included (showing
// another picture resizes it).
void DrawSymbolRef(const TMapObject& o, Canvas& canvas, const TView& v)
{
    if (o.MarkIndex() == -1) return;
    TMapObject* shown = o.Library() ? o.Library()->Item(o.MarkIndex()) : nullptr;
    if (!shown) return;
    const int32_t color = shown->Color(), width = shown->Width(), height = shown->Height();
    const bool constSize = shown->ConstSize();
    shown->SetConstSize(o.ConstSize());
    shown->SetColor(o.Color());
    if (!o.ConstSize()) {
        DrawObject(*shown, canvas, ClampToInt32(int64_t(v.Ox) - o.X()), ClampToInt32(int64_t(v.Oy) - o.Y()), v.D, v.W,
                   v.H);
    } else {
        const int32_t hw = o.Width() / 2, hh = o.Height() / 2;
        const int32_t sx = TruncScaled(v.D, int64_t(o.X()) + hw, hw);
        const int32_t sy = TruncScaled(v.D, int64_t(o.Y()) + hh, hh);
        DrawObject(*shown, canvas, TruncScaled(v.D, v.Ox, sx), TruncScaled(v.D, v.Oy, sy), 100, v.W, v.H);
    }
    shown->SetColor(color);
    shown->SetConstSize(constSize);
    shown->SetWidth(width);
    shown->SetHeight(height);
    if (o.Selected()) SymbolFrame(o, canvas, v);
}

void DrawSymbolList(const TMapObject& o, Canvas& canvas, const TView& v)
{
    const TMapMark* symbol = o.PictList() ? o.PictList()->Item(o.PictIndex()) : nullptr;
    if (symbol) {
        if (o.ConstSize()) {
            const TPoint c = CentredCorner(o, v);
            DrawSymbol(*symbol, canvas, c.X, c.Y, 100, SymbolMode::Normal);
        } else {
            DrawSymbol(*symbol, canvas, ClampToInt32(int64_t(o.X()) - v.Ox), ClampToInt32(int64_t(o.Y()) - v.Oy), v.D,
                       SymbolMode::Normal);
        }
    }
    if (o.Selected()) SymbolFrame(o, canvas, v);
}

void DrawObjectCaption(const TMapObject& o, Canvas& canvas, const TView& v)
{
    // Most captions of a wide view are too small to draw: for them only
    // whether there is a text matters, and no text is built.
    const int32_t cell = o.ConstSize() ? o.CaptionSize() : ScalePx(v.D, o.CaptionSize());
    if (cell <= MinCaptionCell) {
        if (HasParamText(o.Params(), MapObjectParam::Caption)) canvas.SetBackgroundMode(BackgroundMode::Transparent);
        return;
    }
    const std::string text = ParamText(o.Params(), MapObjectParam::Caption);
    if (text.empty()) return;
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    int32_t x = 0, y = 0;
    if (o.ConstSize()) {
        const TPoint c = CentredCorner(o, v);
        x = ClampToInt32(int64_t(c.X) + o.CaptionX());
        y = ClampToInt32(int64_t(c.Y) + o.CaptionY());
    } else {
        x = ScalePx(v.D, int64_t(o.X()) - v.Ox + o.CaptionX());
        y = ScalePx(v.D, int64_t(o.Y()) - v.Oy + o.CaptionY());
    }
    DrawCaptionText(canvas, x, y, o.CaptionOrientation(), o.CaptionColor(), canvas.State().BackgroundColor, cell, text);
}

}  // namespace

bool ObjectInView(const TMapObject& o, int32_t ox, int32_t oy, double d, int32_t w, int32_t h)
{
    if (!o.Shown()) return false;
    const int64_t viewW = ViewUnits(w, d), viewH = ViewUnits(h, d);
    const int64_t x = int64_t(o.X()) - ox, y = int64_t(o.Y()) - oy;
    if (x > viewW || y > viewH || x + o.Width() < 0 || y + o.Height() < 0) return false;
    return ScaledAbove(d, o.Width(), 2, true) || ScaledAbove(d, o.Height(), 2, true);
}

bool DrawnAsPlainLine(const TMapObject& o, double d)
{
    if (o.Type() != ObjectPolyline || o.LineWidth() == 0 || o.Selected()) return false;
    bool constSize = false;
    if (Decoration(o, d, constSize)) return false;
    const int32_t cell = o.ConstSize() ? o.CaptionSize() : ScalePx(d, o.CaptionSize());
    return cell <= MinCaptionCell || !HasParamText(o.Params(), MapObjectParam::Caption);
}

int DrawObject(const TMapObject& object, Canvas& canvas, int32_t ox, int32_t oy, double d, int32_t w, int32_t h)
{
    if (!ObjectInView(object, ox, oy, d, w, h)) return 0;
    const TView view{ox, oy, d, w, h};
    switch (object.Type()) {
    case ObjectBitmap: DrawBitmap(object, canvas, view); break;
    case ObjectPolyline:
        if (!DrawPolylineObject(object, canvas, view)) return 0;
        break;
    case ObjectSymbolRef: DrawSymbolRef(object, canvas, view); break;
    case ObjectSymbolList: DrawSymbolList(object, canvas, view); break;
    default: break;
    }
    DrawObjectCaption(object, canvas, view);
    return 1;
}

}  // namespace kartolo
