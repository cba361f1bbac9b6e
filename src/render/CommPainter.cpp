#include "render/CommPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "render/DecoratedLine.h"
#include "render/RenderCache.h"
#include "render/RenderMath.h"
#include "render/SymbolPainter.h"
#include "render/TextPainter.h"

namespace kartolo {
namespace {

struct TCommView {
    int32_t Ox = 0, Oy = 0;
    double S = 100;
    int32_t W = 0, H = 0;
};

bool InView(const TMapComm& o, const TCommView& v)
{
    const int64_t viewW = ViewUnits(v.W, v.S), viewH = ViewUnits(v.H, v.S);
    const int64_t x = int64_t(o.Left()) - v.Ox, y = int64_t(o.Top()) - v.Oy;
    return x <= viewW && y <= viewH && x + o.HSize() >= 0 && y + o.VSize() >= 0;
}

TPoint ScreenPoint(const TMapCommNode& node, const TCommView& v)
{
    return {MapToPx(v.S, node.X(), v.Ox), MapToPx(v.S, node.Y(), v.Oy)};
}

// The colour of a node's marker; false when it has none.
bool MarkerColor(const TMapCommNode& node, TColor& color)
{
    const bool active = node.Has(CommNodeFlag::Active);
    if (node.Has(CommNodeFlag::Source)) color = active ? SourceActiveColor : SourcePassiveColor;
    else if (node.Has(CommNodeFlag::Bound) && node.LayerIndex() == -1) color = active ? BoundActiveColor : BoundPassiveColor;
    else return false;
    return true;
}

// The pen is selected only when there is a marker to draw: most lines have
// none.  `marked` lists the nodes with a marker, in order.
void DrawMarkers(const TMapComm& o, Canvas& canvas, const TCommView& v, std::span<const int> marked)
{
    bool penSet = false;
    for (int i : marked) {
        const TMapCommNode& node = *o.Node(i);
        TColor color = 0;
        if (!MarkerColor(node, color)) continue;
        if (!penSet) {
            canvas.SetPen(TPen::Solid(1, o.Color()));
            penSet = true;
        }
        canvas.SetBrush(TBrush::Solid(color));
        const TPoint p = ScreenPoint(node, v);
        canvas.DrawEllipse(p.X - NodeMarkerRadius, p.Y - NodeMarkerRadius, p.X + NodeMarkerRadius,
                           p.Y + NodeMarkerRadius);
    }
}

void DrawMarkers(const TMapComm& o, Canvas& canvas, const TCommView& v)
{
    static thread_local std::vector<int> marked;
    marked.clear();
    TColor color = 0;
    const TArrayView<TMapCommNode*> nodes = o.Nodes();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (MarkerColor(*nodes[i], color)) marked.push_back(int(i));
    DrawMarkers(o, canvas, v, marked);
}

// The fill symbol a line is drawn as a chain of, if any.
const TMapMark* ChainMark(const TMapComm& o, const TCommView& v)
{
    const TMapMarks* marks = o.Marks();
    const TMapMark* fill = marks ? marks->Item(o.FillMarkIndex()) : nullptr;
    // A fill exactly 4 pixels high gives way to the solid line: the
    // extended product (4.00000000000000008) would keep the chain, but a
    // symbol "4 pixels high or less" is meant to, so the height is compared
    // in whole pixel hundredths.
    return fill && int64_t(fill->Size().Height) * int64_t(v.S) > 400 ? fill : nullptr;
}

// Whether a line may leave out what cannot reach `wanted`: only a plain
// solid one, each of whose pixels is given by its own segment and the
// joins at that segment's ends (a chain is laid from the line's start, a
// caption along one of its segments).
bool PlainLine(const TMapComm& o, const TCommView& v)
{
    return !o.IsSymbol() && !ChainMark(o, v) && !HasParamText(o.Params(), CommObjectParam::Caption);
}

bool CutsToWanted(const TMapComm& o, const TCommView& v, std::span<const TBox> wanted)
{
    return !wanted.empty() && PlainLine(o, v);
}

// A box of pixels in map units: every node whose pixel falls in it lies in
// these units (the pixel of x is trunc(s × (x − o) × 0.01)).
struct TUnitBox {
    int64_t L, T, R, B;
};

TUnitBox UnitsOf(const TBox& box, const TCommView& v)
{
    auto below = [&v](int64_t px, int32_t o) { return o + int64_t(std::floor(double(px - 1) * 100 / v.S)) - 1; };
    auto above = [&v](int64_t px, int32_t o) { return o + int64_t(std::ceil(double(px + 1) * 100 / v.S)) + 1; };
    return {below(box.X, v.Ox), below(box.Y, v.Oy), above(int64_t(box.X) + box.Width, v.Ox),
            above(int64_t(box.Y) + box.Height, v.Oy)};
}

// The wanted boxes in map units, widened by `reach` pixels (a unit more for
// the rounding).  A paint of strips asks for the same boxes object after
// object: they are turned into units once.
const std::vector<TUnitBox>& WantedUnits(std::span<const TBox> wanted, const TCommView& v, int64_t reach)
{
    static thread_local std::vector<TBox> lastWanted;
    static thread_local TCommView lastView;
    static thread_local std::vector<TUnitBox> units, widened;
    const bool same = lastView.Ox == v.Ox && lastView.Oy == v.Oy && lastView.S == v.S &&
                      std::equal(wanted.begin(), wanted.end(), lastWanted.begin(), lastWanted.end());
    if (!same) {
        lastWanted.assign(wanted.begin(), wanted.end());
        lastView = v;
        units.clear();
        for (const TBox& box : wanted) units.push_back(UnitsOf(box, v));
    }
    const int64_t grow = int64_t(std::ceil(double(reach) * 100 / v.S)) + 1;
    widened.clear();
    for (const TUnitBox& u : units) widened.push_back({u.L - grow, u.T - grow, u.R + grow, u.B + grow});
    return widened;
}

bool SegmentMeets(const TMapCommNode& a, const TMapCommNode& b, const std::vector<TUnitBox>& boxes)
{
    const int64_t l = std::min(a.X(), b.X()), r = std::max(a.X(), b.X());
    const int64_t t = std::min(a.Y(), b.Y()), bottom = std::max(a.Y(), b.Y());
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const TUnitBox& u) { return l <= u.R && r >= u.L && t <= u.B && bottom >= u.T; });
}

// The runs of segments that come within the pen's reach of the wanted
// boxes, with one segment more at either end, cover there exactly the
// pixels the whole line covers: every join near the boxes is drawn, and
// the ends cut off lie too far away for their caps to reach.  Only the
// nodes of those runs are turned into pixels.
void DrawSolidNear(const TMapComm& o, Canvas& canvas, const TCommView& v, int32_t penWidth,
                   std::span<const TBox> wanted)
{
    static thread_local std::vector<uint8_t> near;
    static thread_local std::vector<int> marked;
    static thread_local std::vector<TPoint> run;
    const std::vector<TUnitBox>& boxes = WantedUnits(wanted, v, int64_t(penWidth) + 4);
    const int nodes = o.NodesCount();
    const int segments = nodes - 1;
    // One walk over the nodes: which segments are near, which nodes carry a marker.
    near.assign(size_t(segments), 0);
    marked.clear();
    TColor color = 0;
    for (int i = 0; i < nodes; ++i) {
        const TMapCommNode& node = *o.Node(i);
        if (MarkerColor(node, color)) marked.push_back(i);
        if (i < segments) near[size_t(i)] = SegmentMeets(node, *o.Node(i + 1), boxes);
    }
    int k = 0;
    while (k < segments) {
        if (!near[size_t(k)]) {
            ++k;
            continue;
        }
        const int first = std::max(k - 1, 0);
        int last = k;  // the last segment of the run
        // A run goes on over a gap of up to two segments.
        for (int next = k + 1; next < segments && next <= last + 3; ++next)
            if (near[size_t(next)]) last = next;
        last = std::min(last + 1, segments - 1);
        run.clear();
        for (int i = first; i <= last + 1; ++i) run.push_back(ScreenPoint(*o.Node(i), v));
        canvas.DrawPolyline(run);
        k = last + 1;
    }
    DrawMarkers(o, canvas, v, marked);
}

void DrawLine(const TMapComm& o, Canvas& canvas, const TCommView& v, const std::vector<TPoint>& points)
{
    if (const TMapMark* fill = ChainMark(o, v)) {
        DrawDecoratedLine(canvas, points, *fill, v.S, false);
        canvas.SetClipRect(0, 0, v.W, v.H);
    } else {
        canvas.SetPen(TPen::Solid(ScalePx(v.S, o.Width()), o.Color()));
        canvas.DrawPolyline(points);
    }
    DrawMarkers(o, canvas, v);
}

struct TSegment {
    TPoint A, B;
};

// The segment the caption is laid along, in screen pixels.  A caption node
// past the last segment (only a damaged file or a script makes one) takes
// the last segment, as the property editor would have set it.
TSegment ReferenceSegment(const TMapComm& o, const TCommView& v, const std::vector<TPoint>& points)
{
    if (!o.IsSymbol()) {
        const size_t i = std::min<size_t>(o.CaptionNode(), points.size() - 2);
        const TPoint p = points[i], q = points[i + 1];
        return p.X < q.X ? TSegment{p, q} : TSegment{q, p};
    }
    const int32_t hs = ScalePx(v.S, o.HSize()), vs = ScalePx(v.S, o.VSize());
    const TPoint p0 = points[0];
    if (o.CaptionNode() == 0) return {{p0.X, p0.Y + vs / 2}, {p0.X + hs, p0.Y + vs / 2}};
    return {{p0.X + hs / 2, p0.Y}, {p0.X + hs / 2, p0.Y + vs}};
}

void DrawCaption(const TMapComm& o, Canvas& canvas, const TCommView& v, const std::vector<TPoint>& points)
{
    const std::string text = ParamText(o.Params(), CommObjectParam::Caption);
    if (text.empty()) return;
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    const TSegment seg = ReferenceSegment(o, v, points);
    const int64_t dx = int64_t(seg.B.X) - seg.A.X, dy = int64_t(seg.B.Y) - seg.A.Y;
    const int64_t len = int64_t(std::sqrt(double(dx * dx + dy * dy)));
    const int32_t cell = ScalePx(v.S, o.CaptionSize());
    const int64_t tw = MeasureCaptionText(canvas, cell, text).Width;
    // A segment of no length (a symbol shrunk to nothing) gives no direction:
    // the text stays at its start, unturned.
    int32_t angle = 0;
    int64_t x = seg.A.X, y = seg.A.Y;
    if (len > 0) {
        angle = -TruncToInt32(std::asin(double(dy) / double(len)) * 1800 / std::numbers::pi);
        int64_t along = 0;
        switch (CommCaptionAlign::Horizontal(o.CaptionAlign())) {
        case CommCaptionAlign::Centre: along = (len - tw) / 2; break;
        case CommCaptionAlign::Right: along = len - tw; break;
        default: break;
        }
        x += dx * along / len;
        y += dy * along / len;
        const int64_t thickness = o.IsSymbol() ? o.VSize() : o.Width();
        const int vertical = CommCaptionAlign::Vertical(o.CaptionAlign());
        int64_t across = 0;
        if (vertical == CommCaptionAlign::Centre) across = o.CaptionSize() / 2 + 2;
        else if (vertical == CommCaptionAlign::Left) across = o.CaptionSize() + thickness / 2 + 2;
        else if (vertical == CommCaptionAlign::Right) across = -(thickness / 2);
        if (vertical != 3) {
            const int64_t nx = TruncShifted(x, v.S, dy * across / len);
            const int64_t ny = TruncShifted(y, v.S, -(dx * across / len));
            x = nx, y = ny;
        }
    }
    DrawCaptionText(canvas, ClampToInt32(x), ClampToInt32(y), angle, o.CaptionColor(), canvas.State().BackgroundColor,
                    cell, text);
}

// One level of indirection per step: the object, then its node list and
// values, then the nodes themselves (which lie together).
constexpr size_t ObjectAhead = 8, ListAhead = 4, NodesAhead = 2;
constexpr size_t NodeBytesAhead = 4 * 64;

void Prefetch(const void* p, size_t bytes)
{
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(static_cast<const char*>(p) + at);
}

}  // namespace

bool DrawnAsPlainLine(const TMapComm& object, int32_t s) { return PlainLine(object, TCommView{0, 0, double(s), 0, 0}); }

bool HasNodeMarker(const TMapCommNode& node)
{
    TColor color = 0;
    return MarkerColor(node, color);
}

bool CommInView(const TMapComm& object, int32_t ox, int32_t oy, int32_t s, int32_t w, int32_t h)
{
    return InView(object, TCommView{ox, oy, double(s), w, h});
}

void PrefetchCommAhead(const TMapComms& level, std::span<const int32_t> candidates, size_t k)
{
    const size_t n = candidates.size();
    if (k + ObjectAhead < n) Prefetch(level.CommObject(candidates[k + ObjectAhead]), sizeof(TMapComm));
    if (k + ListAhead < n) {
        const TMapComm* ahead = level.CommObject(candidates[k + ListAhead]);
        __builtin_prefetch(ahead->Nodes().data());
        const TObjectParam* params = ahead->Params();
        if (params->Count() > 0) __builtin_prefetch(params->ValueAt(0));
    }
    if (k + NodesAhead < n) {
        const TMapComm* ahead = level.CommObject(candidates[k + NodesAhead]);
        if (ahead->NodesCount() > 0)
            Prefetch(ahead->Node(0), std::min(NodeBytesAhead, size_t(ahead->NodesCount()) * sizeof(TMapCommNode)));
    }
}

bool DrawCommObject(const TMapComm& o, Canvas& canvas, int32_t ox, int32_t oy, int32_t s, int32_t w, int32_t h)
{
    return DrawCommObject(o, canvas, ox, oy, s, w, h, {});
}

bool DrawCommObject(const TMapComm& o, Canvas& canvas, int32_t ox, int32_t oy, int32_t s, int32_t w, int32_t h,
                    std::span<const TBox> wanted)
{
    const TCommView v{ox, oy, double(s), w, h};
    if (!InView(o, v)) return false;
    const int nodes = o.NodesCount();
    if (o.IsSymbol() ? nodes < 1 : nodes < 2) return false;
    if (CutsToWanted(o, v, wanted)) {
        const int32_t width = ScalePx(v.S, o.Width());
        canvas.SetPen(TPen::Solid(width, o.Color()));
        DrawSolidNear(o, canvas, v, width, wanted);
        return true;
    }
    static thread_local std::vector<TPoint> points;
    points.clear();
    for (const TMapCommNode* node : o.Nodes()) points.push_back(ScreenPoint(*node, v));
    if (o.IsSymbol()) {
        if (const TMapMark* mark = o.Mark()) {
            const TMapCommNode& first = *o.Node(0);
            DrawSymbol(*mark, canvas, ClampToInt32(int64_t(first.X()) - ox), ClampToInt32(int64_t(first.Y()) - oy),
                       v.S, SymbolMode::Normal);
        }
    } else {
        DrawLine(o, canvas, v, points);
    }
    DrawCaption(o, canvas, v, points);
    return true;
}

void DrawCommLevels(const TMapCommLevels& levels, Canvas& canvas, int32_t ox, int32_t oy, int32_t s, int32_t w,
                    int32_t h, TRenderCache* cache)
{
    static thread_local std::vector<int32_t> candidates;
    const TIndexQuery query{ox, oy, ox + ViewUnits(w, s), oy + ViewUnits(h, s), 0};
    for (int l = 0; l < levels.Count(); ++l) {
        const TMapComms* level = levels.Layer(l);
        if (!level->Visible() || level->Hidden()) continue;
        if (cache && s > 0) {
            cache->LevelCandidates(*level, query, candidates);
            for (size_t k = 0; k < candidates.size(); ++k) {
                PrefetchCommAhead(*level, candidates, k);
                DrawCommObject(*level->CommObject(candidates[k]), canvas, ox, oy, s, w, h);
            }
        } else {
            for (int i = 0; i < level->Count(); ++i) DrawCommObject(*level->CommObject(i), canvas, ox, oy, s, w, h);
        }
    }
}

}  // namespace kartolo
