#include "render/PageReach.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "base/SafeMath.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "render/TextPainter.h"

namespace kartolo {
namespace {

// Selection markers (3 pixels around a vertex), the selection frame and the
// network node markers (radius 5).
constexpr int64_t MarkerPixels = 6;
// Captions are measured at this cell height.
constexpr int32_t MeasureCell = 100;

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

// The farthest figure point of a symbol from its origin, with its pen.
int64_t SymbolReach(const TMapMark* symbol)
{
    if (!symbol) return 0;
    const TMarkBounds b = symbol->Bounds();
    int64_t pen = 0;
    for (const TMarkFigure& f : symbol->Figures()) pen = std::max<int64_t>(pen, f.PenWidth);
    return std::max({Abs(b.MinX), Abs(b.MaxX), Abs(b.MinY), Abs(b.MaxY)}) + pen + 1;
}

int64_t SymbolsReach(const TMapMarks* symbols)
{
    int64_t reach = 0;
    for (int i = 0; symbols && i < symbols->Count(); ++i) reach = std::max(reach, SymbolReach(symbols->Item(i)));
    return reach;
}

// How far the symbols of a list reach past a box of `size`.
int64_t SymbolsBeyond(const TMapMarks* symbols, int64_t size) { return std::max<int64_t>(0, SymbolsReach(symbols) - size); }

// What the library object that a reference names can add: it is drawn at
// its own offset with its own symbols.
int64_t LibraryReach(const TMapObject& o, int64_t size)
{
    const TMapObject* item = o.Library() ? o.Library()->Item(o.MarkIndex()) : nullptr;
    if (!item) return 0;
    const int64_t itemSize = std::max(Abs(item->Width()), Abs(item->Height()));
    return Abs(item->X()) + Abs(item->Y()) + std::max<int64_t>(0, itemSize - size) +
           SymbolsBeyond(item->PictList(), std::max(size, itemSize));
}

}  // namespace

int64_t TReachMeasure::WidthAtMeasureCell(const std::string& text)
{
    if (m_texts == Texts::Measured) {
        auto found = m_widths.find(text);
        if (found == m_widths.end())
            found = m_widths.emplace(text, MeasureCaptionText(m_measure, MeasureCell, text).Width).first;
        return found->second;
    }
    if (m_advances.empty()) {
        m_advances.resize(256);
        for (int b = 1; b < 256; ++b)
            m_advances[size_t(b)] = MeasureCaptionText(m_measure, MeasureCell, std::string(1, char(b))).Width;
    }
    int64_t sum = 0;
    for (char c : text) sum += m_advances[uint8_t(c)];
    // Kerning may pull a pair apart by a little: a fifth over, and an em.
    return sum * 6 / 5 + MeasureCell;
}

int64_t TReachMeasure::TextWidth(const std::string& text, int64_t cell)
{
    // A small cell rounds to a whole pixel size of the font, up to a tenth larger.
    return WidthAtMeasureCell(text) * Abs(cell) * 11 / (MeasureCell * 10) + 2;
}

int64_t TReachMeasure::CaptionBeyond(const TObjectParam* params, int32_t id, int64_t x, int64_t y, int64_t cell,
                                  int32_t turn, int64_t w, int64_t h)
{
    if (!HasParamText(params, id)) return 0;
    const int64_t width = TextWidth(ParamText(params, id), cell);
    if (turn != 0) return Abs(x) + Abs(y) + width + Abs(cell);  // turned: anywhere within its length
    const int64_t left = std::max<int64_t>(0, -x), top = std::max<int64_t>(0, -y);
    const int64_t right = std::max<int64_t>(0, x + width - w), bottom = std::max<int64_t>(0, y + Abs(cell) - h);
    return std::max({left, top, right, bottom});
}

TPageReach TReachMeasure::Of(const TMapObject& o)
{
    const bool fixed = o.ConstSize();
    const int64_t size = std::max(Abs(o.Width()), Abs(o.Height()));
    // A constant-size object is drawn at its natural size around its scaled
    // centre: up to that size beyond its scaled box.
    int64_t units = o.LineWidth() / 2 + 2, pixels = (o.Selected() ? 4 : 0) + (fixed ? size : 0);
    int64_t& own = fixed ? pixels : units;
    switch (o.Type()) {
    case ObjectSymbolList: own += SymbolsBeyond(o.PictList(), size); break;
    case ObjectSymbolRef: own += LibraryReach(o, size); break;
    case ObjectPolyline:
        if (o.MarkIndex() != -1) {
            const TMapObject* list = o.Library() ? o.Library()->Item(o.MarkIndex()) : nullptr;
            const int64_t decoration = list ? SymbolsReach(list->PictList()) + 2 : 0;
            (list && list->ConstSize() ? pixels : units) += decoration;
        }
        break;
    default: break;
    }
    own += CaptionBeyond(o.Params(), MapObjectParam::Caption, o.CaptionX(), o.CaptionY(), o.CaptionSize(),
                         o.CaptionOrientation(), o.Width(), o.Height());
    return {pixels, units};
}

// A network caption lies along a segment of the box, moved across by up to
// its size and the object's thickness, and may run past the segment's ends
// by its length.
TPageReach TReachMeasure::Of(const TMapComm& o)
{
    const TMapMarks* marks = o.Marks();
    int64_t units = Abs(o.Width()) / 2 + 4;
    if (marks) units += std::max(SymbolReach(marks->Item(o.MarkIndex())), SymbolReach(marks->Item(o.FillMarkIndex())));
    if (HasParamText(o.Params(), CommObjectParam::Caption)) {
        const int64_t width = TextWidth(ParamText(o.Params(), CommObjectParam::Caption), o.CaptionSize());
        const int64_t thickness = o.IsSymbol() ? Abs(o.VSize()) : Abs(o.Width());
        units += width + 2 * int64_t(o.CaptionSize()) + thickness + 4;
    }
    return {MarkerPixels, units};
}

int32_t TPageReach::AtScale(double d) const
{
    const double units = std::ceil(double(Units) * std::fabs(d) / 100);
    return TruncToInt32(double(Pixels) + units + 3);
}

}  // namespace kartolo
