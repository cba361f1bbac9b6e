#include "render/PlainLineScroll.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "model/MapObject.h"
#include "networks/MapComm.h"
#include "networks/MapCommNode.h"
#include "render/CommPainter.h"
#include "render/ObjectPainter.h"
#include "render/RenderMath.h"

namespace kartolo {
namespace {

// Pixels beyond this are not reasoned about (the conversion clamps far
// beyond it); such a line is compared by drawing it.
constexpr int64_t FarPixels = int64_t(1) << 26;

// A view's conversion of map units to pixels.
struct TPixels {
    int32_t Ox, Oy;
    double D;
    TPoint Of(TPoint m) const { return {MapToPx(D, m.X, Ox), MapToPx(D, m.Y, Oy)}; }
    // Close to the pixel (within one), for deciding what to look at.
    double Near(int64_t units, int32_t origin) const { return double(units - origin) * D / 100; }
};

bool Inside(const TBounds& b, TSize view) { return b.L > 0 && b.T > 0 && b.R < view.Width - 1 && b.B < view.Height - 1; }

template <class Line>
class TLineComparer {
public:
    TLineComparer(const Line& line, const TScrollViews& views, double d, int32_t pen, TPartSink& sink)
        : m_line(line), m_old{views.From.Ox, views.From.Oy, d}, m_now{views.To.Ox, views.To.Oy, d},
          m_shift(views.Shift), m_view{views.To.W, views.To.H}, m_pen(pen), m_pad(std::max(pen, 0) / 2 + 2),
          m_sink(sink)
    {
    }

    TLineScroll Compare()
    {
        const TBounds units = m_line.Bounds();
        if (units.Empty()) return TLineScroll::Unknown;
        const TBounds before = PixelBox(units, m_old), now = PixelBox(units, m_now);
        for (const TBounds* b : {&before, &now})
            if (std::max({std::abs(b->L), std::abs(b->T), std::abs(b->R), std::abs(b->B)}) > FarPixels)
                return TLineScroll::Unknown;
        // Only a one-pixel line that an edge cuts is stepped from the cut.
        const bool steppedFromCut = m_pen <= 1 && (!Inside(now, m_view) || !Inside(before, m_view));
        // One walk over the vertices: each vertex, and the segment it ends.
        const int count = m_line.Count();
        TPoint previous{};
        for (int i = 0; i < count; ++i) {
            bool marked = false;
            const TPoint m = m_line.At(i, marked);
            CompareVertex(i, m, marked);
            if (steppedFromCut && i > 0) CompareCutSegment(previous, m);
            previous = m;
        }
        return TLineScroll::Compared;
    }

private:
    static TBounds PixelBox(const TBounds& units, const TPixels& px)
    {
        // The conversion keeps the order of coordinates: the pixels of the
        // extreme vertices bound all others.
        const TPoint a = px.Of({int32_t(units.L), int32_t(units.T)}), b = px.Of({int32_t(units.R), int32_t(units.B)});
        TBounds box;
        box.Add(a.X, a.Y), box.Add(b.X, b.Y);
        return box;
    }

    // A vertex can take another pixel than its old one moved only between
    // the two origins, where one view truncates it the other way.
    bool MayChange(TPoint m) const
    {
        auto between = [](int32_t v, int32_t a, int32_t b) { return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1; };
        return between(m.X, m_old.Ox, m_now.Ox) || between(m.Y, m_old.Oy, m_now.Oy);
    }

    void AddVertices(TBounds& box, int first, int last) const
    {
        for (int j = first; j <= last; ++j) {
            bool marked = false;
            const TPoint m = m_line.At(j, marked);
            box.Add(m_now.Of(m), TPixelShift{});
            box.Add(m_old.Of(m), m_shift);
        }
    }

    void CompareVertex(int i, TPoint m, bool marked)
    {
        if (!marked && !MayChange(m)) return;
        const TPoint before = m_old.Of(m), now = m_now.Of(m);
        const bool changed = m_shift.Moved(before) != now;
        if (changed) {
            // The segments on either side of it.
            TBounds box;
            AddVertices(box, std::max(i - 1, 0), std::min(i + 1, m_line.Count() - 1));
            m_sink.Add(box, m_pad);
        }
        if (!marked) return;
        TBounds oldMarker, newMarker;
        const int32_t r = NodeMarkerRadius;
        oldMarker.Add(before.X - r, before.Y - r), oldMarker.Add(before.X + r, before.Y + r);
        newMarker.Add(now.X - r, now.Y - r), newMarker.Add(now.X + r, now.Y + r);
        if (!changed && Inside(oldMarker, m_view) && Inside(newMarker, m_view)) return;
        TBounds both = newMarker;
        both.Add(oldMarker.L + m_shift.Dx, oldMarker.T + m_shift.Dy);
        both.Add(oldMarker.R + m_shift.Dx, oldMarker.B + m_shift.Dy);
        m_sink.Add(both, MarkerPad);
    }

    // A segment clearly inside both views, or clearly outside, is drawn the
    // same; the others are looked at in pixels.
    void CompareCutSegment(TPoint a, TPoint b)
    {
        const double margin = m_pen / 2 + 2 + 2;
        const double l = m_now.Near(std::min(a.X, b.X), m_now.Ox), r = m_now.Near(std::max(a.X, b.X), m_now.Ox);
        const double t = m_now.Near(std::min(a.Y, b.Y), m_now.Oy), bottom = m_now.Near(std::max(a.Y, b.Y), m_now.Oy);
        const double dx = m_shift.Dx, dy = m_shift.Dy;
        const bool inside = l - margin > std::max(0.0, dx) && r + margin < m_view.Width - 1 + std::min(0.0, dx) &&
                            t - margin > std::max(0.0, dy) && bottom + margin < m_view.Height - 1 + std::min(0.0, dy);
        const bool outside = r + margin < std::min(0.0, dx) || l - margin > m_view.Width + std::max(0.0, dx) ||
                             bottom + margin < std::min(0.0, dy) || t - margin > m_view.Height + std::max(0.0, dy);
        if (inside || outside) return;
        const std::array<TPoint, 2> before{m_old.Of(a), m_old.Of(b)}, now{m_now.Of(a), m_now.Of(b)};
        AddCutEdges(before, now, m_pen, m_shift, m_view, m_sink, true);
    }

    const Line& m_line;
    TPixels m_old, m_now;
    TPixelShift m_shift;
    TSize m_view;
    int32_t m_pen;
    // A segment's pixels lie within half its pen of it, and a pixel more
    // for the rounding; a marker is outlined with a one-pixel pen.
    int32_t m_pad;
    static constexpr int32_t MarkerPad = 2;
    TPartSink& m_sink;
};

struct TCommLine {
    const TMapComm& O;
    // A line's box is its nodes' (kept with every node moved); one too wide
    // for its fields is not.
    TBounds Bounds() const
    {
        const TBox b = O.Box();
        TBounds units;
        if (b.Width < 0 || b.Height < 0 || b.Width == INT32_MAX || b.Height == INT32_MAX) return units;
        units.Add(b.X, b.Y), units.Add(int64_t(b.X) + b.Width, int64_t(b.Y) + b.Height);
        return units;
    }
    int Count() const { return O.NodesCount(); }
    // The node's point, and whether it carries a marker.
    TPoint At(int i, bool& marked) const
    {
        const TMapCommNode& node = *O.Node(i);
        marked = HasNodeMarker(node);
        return {node.X(), node.Y()};
    }
};

struct TMapLine {
    TArrayView<TPoint> Tops;
    TBounds Bounds() const
    {
        TBounds units;
        for (const TPoint& p : Tops) units.Add(p.X, p.Y);
        return units;
    }
    int Count() const { return int(Tops.size()); }
    TPoint At(int i, bool& marked) const
    {
        marked = false;
        return Tops[size_t(i)];
    }
};

}  // namespace

TLineScroll ComparePlainLine(const TMapComm& line, const TScrollViews& views, TPartSink& sink)
{
    const int32_t s = views.To.S;
    if (line.IsSymbol() || !DrawnAsPlainLine(line, s)) return TLineScroll::Unknown;
    const TContentView& a = views.From;
    const TContentView& b = views.To;
    const bool drawnBefore = line.NodesCount() >= 2 && CommInView(line, a.Ox, a.Oy, s, a.W, a.H);
    const bool drawnNow = line.NodesCount() >= 2 && CommInView(line, b.Ox, b.Oy, s, b.W, b.H);
    if (drawnBefore != drawnNow) return TLineScroll::DrawnInOneView;
    if (!drawnNow) return TLineScroll::Compared;
    const TCommLine nodes{line};
    return TLineComparer<TCommLine>(nodes, views, double(s), ScalePx(double(s), line.Width()), sink).Compare();
}

TLineScroll ComparePlainLine(const TMapObject& line, const TScrollViews& views, TPartSink& sink)
{
    const double d = views.To.D;
    if (!DrawnAsPlainLine(line, d)) return TLineScroll::Unknown;
    const TContentView& a = views.From;
    const TContentView& b = views.To;
    const bool drawnBefore = line.TopsCount() >= 2 && ObjectInView(line, a.Ox, a.Oy, d, a.W, a.H);
    const bool drawnNow = line.TopsCount() >= 2 && ObjectInView(line, b.Ox, b.Oy, d, b.W, b.H);
    if (drawnBefore != drawnNow) return TLineScroll::DrawnInOneView;
    if (!drawnNow) return TLineScroll::Compared;
    const TMapLine tops{line.Tops()};
    return TLineComparer<TMapLine>(tops, views, d, ScalePx(d, line.LineWidth()), sink).Compare();
}

}  // namespace kartolo
