#include "render/ScrollPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/RecordingCanvas.h"
#include "base/SafeMath.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "render/CommPainter.h"
#include "render/ObjectPainter.h"
#include "render/PageReach.h"
#include "render/ReachIndex.h"
#include "render/RenderCache.h"
#include "render/RenderMath.h"
#include "render/TileCover.h"

namespace kartolo {
namespace {

// Past this share of the view painted again, a whole paint is as cheap.
constexpr double MostPainted = 0.6;
// Past this many boxes the index is asked too often: they are merged into
// one box along each edge.
constexpr size_t MostParts = 48;
// Past this many objects near the edges, finding what to paint costs more
// than painting: a whole paint instead.
constexpr size_t MostChecked = 200000;
// Objects no larger than this (pixels, with their reach) are painted again
// whenever they are near an edge.
constexpr int64_t SmallObject = 160;

// The whole-pixel move of the picture for a move of the origin, when there is one.
bool PixelMove(int64_t originMove, int32_t scale, int32_t& pixels)
{
    const int64_t product = originMove * scale;
    if (product % 100 != 0) return false;
    const int64_t moved = product / 100;
    if (moved < INT32_MIN || moved > INT32_MAX) return false;
    pixels = int32_t(moved);
    return true;
}

struct TShift {
    int32_t Dx = 0, Dy = 0;

    TPoint Moved(TPoint p) const { return {p.X + Dx, p.Y + Dy}; }

    bool SameState(TCanvasState old, const TCanvasState& now) const
    {
        // Only hatches and patterns are laid from their origin.
        const BrushKind kind = old.Brush.Kind;
        if (kind == BrushKind::DiagCross || kind == BrushKind::Pattern) old.Brush.Origin = Moved(old.Brush.Origin);
        if (old.Rotation) old.Rotation->CenterX += Dx, old.Rotation->CenterY += Dy;
        return old == now;
    }

    // Whether the integer arguments are coordinate pairs moved by the
    // shift, the first `pairs` of them, the rest unchanged.
    bool SameInts(const std::vector<int32_t>& old, const std::vector<int32_t>& now, size_t pairs) const
    {
        if (old.size() != now.size() || old.size() < 2 * pairs) return false;
        for (size_t i = 0; i < old.size(); ++i) {
            const int64_t move = i < 2 * pairs ? (i % 2 == 0 ? Dx : Dy) : 0;
            if (int64_t(old[i]) + move != now[i]) return false;
        }
        return true;
    }

    bool SameCall(const TCanvasCall& old, const TCanvasCall& now) const
    {
        if (old.Op != now.Op || old.Surface != now.Surface || old.Text != now.Text) return false;
        if (!SameState(old.State, now.State)) return false;
        if (old.Points.size() != now.Points.size()) return false;
        for (size_t i = 0; i < old.Points.size(); ++i)
            if (Moved(old.Points[i]) != now.Points[i]) return false;
        switch (old.Op) {
        // The clip is set back to the view after a decorated line: the same
        // rectangle for both views, and no pixel inside the view depends on it.
        case CanvasOp::SetClipRect: return true;
        case CanvasOp::Line:
        case CanvasOp::Rectangle:
        case CanvasOp::Ellipse:
        case CanvasOp::FillRect: return SameInts(old.Ints, now.Ints, 2);
        case CanvasOp::Arc: return SameInts(old.Ints, now.Ints, 4);
        case CanvasOp::Text: return SameInts(old.Ints, now.Ints, 1);
        case CanvasOp::MonoRaster: return SameInts(old.Ints, now.Ints, 1) && old.Raster == now.Raster;
        default: return SameInts(old.Ints, now.Ints, 0);
        }
    }
};

// Where, in pixels of the new view, an object's two recordings differ: for
// each call that is not the old one moved, the box of its coordinates in
// both views (a decorated segment: the band it is clipped to; a line or an
// area: the changed vertices with their neighbours), widened by `pad`.
// False when the recordings cannot be matched call for call.
struct TBounds {
    int64_t L = INT64_MAX, T = INT64_MAX, R = INT64_MIN, B = INT64_MIN;
    void Add(int64_t x, int64_t y) { L = std::min(L, x), T = std::min(T, y), R = std::max(R, x), B = std::max(B, y); }
    void Add(TPoint p, const TShift& by) { Add(int64_t(p.X) + by.Dx, int64_t(p.Y) + by.Dy); }
    bool Empty() const { return L > R; }
};

// The changed vertices of a line or an area with their neighbours.
void ChangedVertices(const TCanvasCall& o, const TCanvasCall& n, const TShift& shift, TBounds& box)
{
    const size_t count = n.Points.size();
    const bool closed = n.Op == CanvasOp::Polygon;
    for (size_t k = 0; k < count; ++k) {
        if (shift.Moved(o.Points[k]) == n.Points[k]) continue;
        const size_t before = k > 0 ? k - 1 : (closed ? count - 1 : 0);
        const size_t after = k + 1 < count ? k + 1 : (closed ? 0 : k);
        for (size_t j : {before, k, after}) {
            box.Add(n.Points[j], TShift{});
            box.Add(o.Points[j], shift);
        }
    }
}

// The device box of a call: its own coordinates, or under a rotation the
// band the segment is clipped to.
TBounds CallBounds(const TCanvasCall& call, const TCanvasCall* band)
{
    TBounds box;
    if (call.State.Rotation) {
        if (band)
            for (const TPoint& p : band->Points) box.Add(p, TShift{});
        return box;
    }
    for (const TPoint& p : call.Points) box.Add(p, TShift{});
    if (call.Ints.size() >= 4) box.Add(call.Ints[0], call.Ints[1]), box.Add(call.Ints[2], call.Ints[3]);
    return box;
}

bool CutByTheView(const TCanvasCall& o, const TCanvasCall& n, const TCanvasCall* band, const TCanvasCall* bandBefore,
                  TSize view)
{
    auto inside = [&view](const TBounds& b) { return !b.Empty() && b.L > 0 && b.T > 0 && b.R < view.Width - 1 && b.B < view.Height - 1; };
    return !inside(CallBounds(n, band)) || !inside(CallBounds(o, bandBefore));
}

// Coordinates this small are scan-converted as they are; past them the
// drawing clips the polygon first, which may move edges that lie inside.
constexpr int32_t PlainCoordinates = 16384;

bool Plain(const TCanvasCall& call)
{
    return std::all_of(call.Points.begin(), call.Points.end(), [](const TPoint& p) {
        return std::abs(p.X) < PlainCoordinates && std::abs(p.Y) < PlainCoordinates;
    });
}

// The boxes of a polygon's edges that the view's edge cuts in either
// position, widened by the pen.  An edge well inside both views is drawn
// the same moved; the edges cut are drawn from where the cut falls.
//
// A line drawn with a one-pixel pen is clipped to the surface segment by
// segment and stepped from where the clip falls, so a segment the view's
// edge cuts may take other pixels once moved; its other segments (`open`:
// no edge back to the start) are drawn the same.
template <class Emit>
void CutEdges(const TCanvasCall& o, const TCanvasCall& n, const TShift& shift, TSize view, Emit emit,
              bool open = false)
{
    const size_t count = n.Points.size() - (open ? 1 : 0);
    const bool plain = open || (Plain(o) && Plain(n));
    const int64_t pad = std::max<int64_t>(n.State.Pen.Width, o.State.Pen.Width) / 2 + 2;
    auto inside = [&view, pad](int64_t l, int64_t t, int64_t r, int64_t b) {
        return l > pad && t > pad && r < view.Width - 1 - pad && b < view.Height - 1 - pad;
    };
    for (size_t k = 0; k < count; ++k) {
        TBounds edge;
        for (size_t j : {k, (k + 1) % n.Points.size()}) {
            edge.Add(n.Points[j], TShift{});
            edge.Add(o.Points[j], shift);
        }
        if (plain && inside(edge.L, edge.T, edge.R, edge.B) &&
            inside(edge.L - shift.Dx, edge.T - shift.Dy, edge.R - shift.Dx, edge.B - shift.Dy))
            continue;
        if (edge.R < -pad || edge.B < -pad || edge.L > view.Width + pad || edge.T > view.Height + pad) continue;
        const bool upright = edge.L == edge.R || edge.T == edge.B;
        if (!plain || !upright) {
            emit(edge, pad);
            continue;
        }
        // A level or plumb edge meets every row or column it spans the same
        // way wherever it is cut: only its ends at the view's edges differ.
        const int64_t near = pad + 1;
        const int64_t farX = view.Width - 1 - near, farY = view.Height - 1 - near;
        const TBounds ends[] = {{edge.L, edge.T, edge.R, std::min(edge.B, near)},
                                {edge.L, std::max(edge.T, farY), edge.R, edge.B},
                                {edge.L, edge.T, std::min(edge.R, near), edge.B},
                                {std::max(edge.L, farX), edge.T, edge.R, edge.B}};
        for (const TBounds& end : ends)
            if (!end.Empty() && end.T <= end.B) emit(end, pad);
    }
}

bool ThinLine(const TCanvasCall& call)
{
    const bool line = call.Op == CanvasOp::Polyline || call.Op == CanvasOp::Polygon;
    return line && call.Points.size() >= 2 && call.State.Pen.Kind != PenKind::None && call.State.Pen.Width <= 1;
}

bool IsFill(const TCanvasCall& call)
{
    if (call.Op == CanvasOp::FillRect) return true;
    const bool shape = call.Op == CanvasOp::Polygon || call.Op == CanvasOp::Rectangle || call.Op == CanvasOp::Ellipse;
    return shape && call.State.Brush.Kind != BrushKind::Hollow;
}

bool DifferingBoxes(const RecordingCanvas& old, const RecordingCanvas& now, const TShift& shift, int32_t pad,
                    TSize view, std::vector<TBox>& out)
{
    const std::vector<TCanvasCall>& a = old.Calls();
    const std::vector<TCanvasCall>& b = now.Calls();
    if (a.size() != b.size()) return false;
    auto emit = [&out](const TBounds& box, int64_t grow) {
        const int64_t l = box.L - grow, t = box.T - grow, r = box.R + grow + 1, bottom = box.B + grow + 1;
        out.push_back({ClampToInt32(l), ClampToInt32(t), ClampToInt32(r - l), ClampToInt32(bottom - t)});
    };
    const TCanvasCall* band = nullptr;  // the clip of the decorated segment being drawn, in both views
    const TCanvasCall* bandBefore = nullptr;
    bool bandPainted = false;
    for (size_t i = 0; i < a.size(); ++i) {
        const TCanvasCall& o = a[i];
        const TCanvasCall& n = b[i];
        if (o.Op != n.Op) return false;
        if (n.Op == CanvasOp::SetClipPolygon) band = &n, bandBefore = &o, bandPainted = false;
        if (n.Op == CanvasOp::ResetTransform || n.Op == CanvasOp::SetClipRect) band = bandBefore = nullptr;
        // A fill that the surface's edge cuts is scan-converted from where
        // the edge cuts it, which need not give the same pixels once moved.
        const bool thinCut = ThinLine(n) && CutByTheView(o, n, band, bandBefore, view);
        const bool cut = thinCut || (IsFill(n) && CutByTheView(o, n, band, bandBefore, view));
        const bool same = shift.SameCall(o, n);
        if (!cut && same) continue;
        if (thinCut && same && !n.State.Rotation) {
            // A filled polygon's cut edges are among those of its outline.
            CutEdges(o, n, shift, view, emit, n.Op == CanvasOp::Polyline);
            continue;
        }
        if (cut && same && !n.State.Rotation) {
            // Upright boxes fill whole pixels however they are cut; a
            // polygon differs only along the edges that cross the view.
            if (n.Op == CanvasOp::Rectangle || n.Op == CanvasOp::FillRect) continue;
            if (n.Op == CanvasOp::Polygon) {
                CutEdges(o, n, shift, view, emit);
                continue;
            }
        }
        TBounds box;
        if (band && n.State.Rotation) {
            // Everything a segment draws lies in its band.
            if (bandPainted) continue;
            for (const TPoint& p : band->Points) box.Add(p, TShift{});
            for (const TPoint& p : bandBefore->Points) box.Add(p, shift);
            bandPainted = true;
            if (!box.Empty()) emit(box, 2);
            continue;
        }
        if ((n.Op == CanvasOp::Polyline || n.Op == CanvasOp::Polygon) && o.Points.size() == n.Points.size()) {
            ChangedVertices(o, n, shift, box);
        }
        if (box.Empty()) {
            for (const TPoint& p : n.Points) box.Add(p, TShift{});
            for (const TPoint& p : o.Points) box.Add(p, shift);
            const size_t pairs = n.Op == CanvasOp::Arc ? 4 : n.Op == CanvasOp::MonoRaster || n.Op == CanvasOp::Text ? 1 : 2;
            const bool coordinates = n.Op >= CanvasOp::Line && n.Op <= CanvasOp::MonoRaster && n.Op != CanvasOp::MeasureText;
            for (size_t k = 0; coordinates && k < pairs && 2 * k + 1 < n.Ints.size() && 2 * k + 1 < o.Ints.size(); ++k) {
                box.Add(n.Ints[2 * k], n.Ints[2 * k + 1]);
                box.Add(int64_t(o.Ints[2 * k]) + shift.Dx, int64_t(o.Ints[2 * k + 1]) + shift.Dy);
            }
            if (n.Op == CanvasOp::MonoRaster && n.Ints.size() >= 4)
                box.Add(int64_t(n.Ints[0]) + n.Ints[2], int64_t(n.Ints[1]) + n.Ints[3]);
        }
        // A change of state alone (no coordinates) cannot be placed.
        emit(box, pad);
    }
    return true;
}

// What an object draws in the old and the new view, recorded.
//
// The recordings are made on surfaces far larger than the view: a decorated
// line leaves out the copies of its symbol that fall off the surface, and
// where the surface ends must not make two views look different.
struct TRecorded {
    static constexpr int32_t Far = 1 << 22;
    RecordingCanvas Old{Far, Far}, Now{Far, Far};
    bool DrawnBefore = false, DrawnNow = false;
};

template <class Draw>
void Record(TRecorded& r, const TContentView& from, const TContentView& to, Draw draw)
{
    r.DrawnBefore = draw(r.Old, from);
    r.DrawnNow = draw(r.Now, to);
}
class TPlanner {
public:
    TPlanner(const TContentView& from, const TContentView& to, TShift shift, int64_t searchUnits,
             TReachMeasure& measure)
        : m_from(from), m_to(to), m_shift(shift), m_searchUnits(searchUnits), m_measure(measure)
    {
    }

    // The bands along the edges that move: between the old and the new
    // edge, widened by the search reach.
    std::vector<TIndexQuery> EdgeBands() const
    {
        std::vector<TIndexQuery> bands;
        const int64_t unitsW = ViewUnits(m_to.W, m_to.D), unitsH = ViewUnits(m_to.H, m_to.D);
        const int64_t r = m_searchUnits;
        const int64_t x0 = std::min(m_from.Ox, m_to.Ox), x1 = std::max(m_from.Ox, m_to.Ox);
        const int64_t y0 = std::min(m_from.Oy, m_to.Oy), y1 = std::max(m_from.Oy, m_to.Oy);
        const int64_t top = y0 - r, bottom = y1 + unitsH + r, left = x0 - r, right = x1 + unitsW + r;
        if (m_shift.Dx != 0) {
            bands.push_back({x0 - r, top, x1 + r, bottom, 0});
            bands.push_back({x0 + unitsW - r, top, x1 + unitsW + r, bottom, 0});
        }
        if (m_shift.Dy != 0) {
            bands.push_back({left, y0 - r, right, y1 + r, 0});
            bands.push_back({left, y0 + unitsH - r, right, y1 + unitsH + r, 0});
        }
        return bands;
    }

    void CheckObject(const TMapObject& o)
    {
        if (!o.Shown()) return;
        const TPageReach reach = m_measure.Of(o);
        if (!NearAnEdge(o.Box(), reach) || TakenWhole(o.Box(), reach)) return;
        TRecorded r;
        Record(r, m_from, m_to, [&o](Canvas& canvas, const TContentView& v) {
            return DrawObject(o, canvas, v.Ox, v.Oy, v.D, v.W, v.H) == 1;
        });
        Compare(r, o.Box(), reach);
    }

    void CheckComm(const TMapComm& o)
    {
        const TPageReach reach = m_measure.Of(o);
        if (!NearAnEdge(o.Box(), reach) || TakenWhole(o.Box(), reach)) return;
        TRecorded r;
        Record(r, m_from, m_to, [&o](Canvas& canvas, const TContentView& v) {
            return DrawCommObject(o, canvas, v.Ox, v.Oy, v.S, v.W, v.H);
        });
        Compare(r, o.Box(), reach);
    }

private:
    struct TEdges {
        int64_t Left, Top, Right, Bottom;
    };

    // The box in pixels of the new view, widened by the object's reach and
    // a pixel for the old view's rounding.
    TEdges Reached(const TBox& box, const TPageReach& reach) const
    {
        const int64_t r = int64_t(reach.AtScale(m_to.D)) + 2;
        return {int64_t(MapToPx(m_to.D, box.X, m_to.Ox)) - r, int64_t(MapToPx(m_to.D, box.Y, m_to.Oy)) - r,
                int64_t(TruncScaled(m_to.D, int64_t(box.X) + box.Width - m_to.Ox)) + r + 1,
                int64_t(TruncScaled(m_to.D, int64_t(box.Y) + box.Height - m_to.Oy)) + r + 1};
    }

    // Whether what the object draws, or computes, can come near an edge of
    // the view in either position: where the truncation turns (the old and
    // the new origin lines) and where the culling cuts (the old and the new
    // far edges).
    bool NearAnEdge(const TBox& box, const TPageReach& reach) const
    {
        const TEdges e = Reached(box, reach);
        auto meets = [](int64_t lo, int64_t hi, int64_t a, int64_t b) { return lo <= b + 1 && hi >= a - 1; };
        const int64_t dx = m_shift.Dx, dy = m_shift.Dy;
        const bool x = dx != 0 && (meets(e.Left, e.Right, std::min<int64_t>(0, dx), std::max<int64_t>(0, dx)) ||
                                   meets(e.Left, e.Right, m_to.W + std::min<int64_t>(0, dx), m_to.W + std::max<int64_t>(0, dx)));
        const bool y = dy != 0 && (meets(e.Top, e.Bottom, std::min<int64_t>(0, dy), std::max<int64_t>(0, dy)) ||
                                   meets(e.Top, e.Bottom, m_to.H + std::min<int64_t>(0, dy), m_to.H + std::max<int64_t>(0, dy)));
        return x || y;
    }

    // A small object near an edge is painted again where it reaches
    // without looking closer: comparing its drawings would cost more.
    bool TakenWhole(const TBox& box, const TPageReach& reach)
    {
        const TEdges e = Reached(box, reach);
        if (e.Right - e.Left > SmallObject || e.Bottom - e.Top > SmallObject) return false;
        AddPart(e.Left, e.Top, e.Right, e.Bottom);
        return true;
    }

    // Nothing to do when both recordings are the same moved; the boxes
    // where they differ when they can be matched; else the whole object.
    void Compare(const TRecorded& r, const TBox& box, const TPageReach& reach)
    {
        if (r.DrawnBefore == r.DrawnNow) {
            if (!r.DrawnNow) return;
            std::vector<TBox> differing;
            if (DifferingBoxes(r.Old, r.Now, m_shift, reach.AtScale(m_to.D) + 2, {m_to.W, m_to.H}, differing)) {
                for (const TBox& d : differing) AddPart(d.X, d.Y, int64_t(d.X) + d.Width, int64_t(d.Y) + d.Height);
                return;
            }
        }
        Affected(box, reach);
    }

public:
    void AddPart(int64_t l, int64_t t, int64_t r, int64_t b)
    {
        const int64_t left = std::max<int64_t>(0, l), top = std::max<int64_t>(0, t);
        const int64_t right = std::min<int64_t>(m_to.W, r), bottom = std::min<int64_t>(m_to.H, b);
        if (right > left && bottom > top) {
            m_parts.push_back({int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)});
            m_area += double(right - left) * double(bottom - top);
            m_cover.Add(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom));
        }
    }

    // Whether so much is to be painted again that a whole paint is cheaper.
    bool TooMuch() const { return PaintedArea() > MostPainted * double(m_to.W) * m_to.H; }

    // The parts in the end: too many boxes are asked of the indexes too
    // often, so they become the rectangles of the tiles they cover.
    std::vector<TBox> FinalParts() const { return m_parts.size() > MostParts ? m_cover.Rectangles() : m_parts; }
    double PaintedArea() const { return m_parts.size() > MostParts ? m_cover.Area() : std::min(m_cover.Area(), m_area); }

private:

    // The reached box, cut to the view, is painted again.
    void Affected(const TBox& box, const TPageReach& reach)
    {
        const TEdges e = Reached(box, reach);
        AddPart(e.Left, e.Top, e.Right, e.Bottom);
    }

    TContentView m_from, m_to;
    TShift m_shift;
    int64_t m_searchUnits;
    TReachMeasure& m_measure;
    std::vector<TBox> m_parts;
    TTileCover m_cover{m_to.W, m_to.H};
    double m_area = 0;
};

// The indices the bands give for one list, each once, in order, leaving out
// objects too small to show at all; false when the index does not know the
// list as it is.
bool InBands(std::vector<TIndexQuery> bands, int64_t minSide, const void* list, int32_t count,
             const TReachIndex& index, std::vector<int32_t>& out)
{
    out.clear();
    std::vector<int32_t> found;
    for (TIndexQuery& band : bands) {
        band.MinSide = minSide;
        if (!index.Candidates(list, count, band, found)) return false;
        out.insert(out.end(), found.begin(), found.end());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

}  // namespace

TScrollPlan PlanScroll(const TMapPage& page, const TContentView& from, const TContentView& to,
                       const TReachIndex& reach, TReachMeasure& measure,
                       std::chrono::steady_clock::time_point deadline)
{
    TScrollPlan plan;
    size_t sinceClock = 0;
    auto late = [&] { return ++sinceClock % 256 == 0 && std::chrono::steady_clock::now() > deadline; };
    if (from.W != to.W || from.H != to.H || from.D != to.D || from.S != to.S || to.W <= 0 || to.H <= 0) return plan;
    if (to.D != double(float(to.S)) || to.S <= 0 || reach.Scale() != to.D) return plan;
    TShift shift;
    if (!PixelMove(int64_t(from.Ox) - to.Ox, to.S, shift.Dx) || !PixelMove(int64_t(from.Oy) - to.Oy, to.S, shift.Dy))
        return plan;
    if (std::abs(int64_t(shift.Dx)) >= to.W || std::abs(int64_t(shift.Dy)) >= to.H) return plan;
    // The index has each object's reach in its boxes: the bands need only
    // cover the edges and a pixel either side.
    const int64_t searchUnits = int64_t(std::ceil(200 / to.D)) + 1;
    TPlanner planner(from, to, shift, searchUnits, measure);
    // What the move uncovers.
    if (shift.Dx > 0) planner.AddPart(0, 0, shift.Dx, to.H);
    if (shift.Dx < 0) planner.AddPart(to.W + shift.Dx, 0, to.W, to.H);
    if (shift.Dy > 0) planner.AddPart(0, 0, to.W, shift.Dy);
    if (shift.Dy < 0) planner.AddPart(0, to.H + shift.Dy, to.W, to.H);

    const std::vector<TIndexQuery> bands = planner.EdgeBands();
    std::vector<int32_t> near;
    size_t checked = 0;
    for (int l = 0; l < page.LayerCount(); ++l) {
        const TMapObjects& layer = *page.Layer(l);
        if (!layer.Visible()) continue;
        if (!InBands(bands, MinVisibleSide(to.D), &layer, layer.Count(), reach, near)) return plan;
        if ((checked += near.size()) > MostChecked) return plan;
        for (int32_t i : near) {
            planner.CheckObject(*layer.Item(i));
            if (planner.TooMuch() || late()) return plan;
        }
    }
    if (const TMapCommLevels* levels = page.CommLevels()) {
        for (int l = 0; l < levels->Count(); ++l) {
            const TMapComms& level = *levels->Layer(l);
            if (!level.Visible() || level.Hidden()) continue;
            if (!InBands(bands, 0, &level, level.Count(), reach, near)) return plan;
            if ((checked += near.size()) > MostChecked) return plan;
            for (int32_t i : near) {
                planner.CheckComm(*level.CommObject(i));
                if (planner.TooMuch() || late()) return plan;
            }
        }
    }
    if (planner.TooMuch()) return plan;
    plan.Scrolls = true;
    plan.Dx = shift.Dx, plan.Dy = shift.Dy;
    plan.Parts = planner.FinalParts();
    return plan;
}

}  // namespace kartolo
