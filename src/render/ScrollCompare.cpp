#include "render/ScrollCompare.h"

#include <cstdlib>

#include "base/RecordingCanvas.h"
#include "base/SafeMath.h"

namespace kartolo {
namespace {

bool SameState(TCanvasState old, const TCanvasState& now, const TPixelShift& shift)
{
    // Only hatches and patterns are laid from their origin.
    const BrushKind kind = old.Brush.Kind;
    if (kind == BrushKind::DiagCross || kind == BrushKind::Pattern) old.Brush.Origin = shift.Moved(old.Brush.Origin);
    if (old.Rotation) old.Rotation->CenterX += shift.Dx, old.Rotation->CenterY += shift.Dy;
    return old == now;
}

// Whether the integer arguments are coordinate pairs moved by the shift,
// the first `pairs` of them, the rest unchanged.
bool SameInts(const std::vector<int32_t>& old, const std::vector<int32_t>& now, size_t pairs, const TPixelShift& shift)
{
    if (old.size() != now.size() || old.size() < 2 * pairs) return false;
    for (size_t i = 0; i < old.size(); ++i) {
        const int64_t move = i < 2 * pairs ? (i % 2 == 0 ? shift.Dx : shift.Dy) : 0;
        if (int64_t(old[i]) + move != now[i]) return false;
    }
    return true;
}

bool SameCall(const TCanvasCall& old, const TCanvasCall& now, const TPixelShift& shift)
{
    if (old.Op != now.Op || old.Surface != now.Surface || old.Text != now.Text) return false;
    if (!SameState(old.State, now.State, shift)) return false;
    if (old.Points.size() != now.Points.size()) return false;
    for (size_t i = 0; i < old.Points.size(); ++i)
        if (shift.Moved(old.Points[i]) != now.Points[i]) return false;
    switch (old.Op) {
    // The clip is set back to the view after a decorated line: the same
    // rectangle for both views, and no pixel inside the view depends on it.
    case CanvasOp::SetClipRect: return true;
    case CanvasOp::Line:
    case CanvasOp::Rectangle:
    case CanvasOp::Ellipse:
    case CanvasOp::FillRect: return SameInts(old.Ints, now.Ints, 2, shift);
    case CanvasOp::Arc: return SameInts(old.Ints, now.Ints, 4, shift);
    case CanvasOp::Text: return SameInts(old.Ints, now.Ints, 1, shift);
    case CanvasOp::MonoRaster: return SameInts(old.Ints, now.Ints, 1, shift) && old.Raster == now.Raster;
    default: return SameInts(old.Ints, now.Ints, 0, shift);
    }
}

// The changed vertices of a line or an area with their neighbours.
void ChangedVertices(const TCanvasCall& o, const TCanvasCall& n, const TPixelShift& shift, TBounds& box)
{
    const size_t count = n.Points.size();
    const bool closed = n.Op == CanvasOp::Polygon;
    for (size_t k = 0; k < count; ++k) {
        if (shift.Moved(o.Points[k]) == n.Points[k]) continue;
        const size_t before = k > 0 ? k - 1 : (closed ? count - 1 : 0);
        const size_t after = k + 1 < count ? k + 1 : (closed ? 0 : k);
        for (size_t j : {before, k, after}) {
            box.Add(n.Points[j], TPixelShift{});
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
            for (const TPoint& p : band->Points) box.Add(p, TPixelShift{});
        return box;
    }
    for (const TPoint& p : call.Points) box.Add(p, TPixelShift{});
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

bool Plain(std::span<const TPoint> points)
{
    return std::all_of(points.begin(), points.end(), [](const TPoint& p) {
        return std::abs(p.X) < PlainCoordinates && std::abs(p.Y) < PlainCoordinates;
    });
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

}  // namespace

void TPartSink::Add(const TBounds& box, int64_t grow)
{
    // A change of state alone has no coordinates to place: the calls it
    // changes differ themselves.
    if (box.Empty()) return;
    const int64_t l = box.L - grow, t = box.T - grow, r = box.R + grow + 1, bottom = box.B + grow + 1;
    m_out.push_back({ClampToInt32(l), ClampToInt32(t), ClampToInt32(r - l), ClampToInt32(bottom - t)});
}

// A line drawn with a one-pixel pen is clipped to the surface segment by
// segment and stepped from where the clip falls, so a segment the view's
// edge cuts may take other pixels once moved; its other segments are drawn
// the same.
void AddCutEdges(std::span<const TPoint> old, std::span<const TPoint> now, int32_t penWidth, const TPixelShift& shift,
                 TSize view, TPartSink& sink, bool open)
{
    const size_t count = now.size() - (open ? 1 : 0);
    const bool plain = open || (Plain(old) && Plain(now));
    const int64_t pad = penWidth / 2 + 2;
    auto inside = [&view, pad](int64_t l, int64_t t, int64_t r, int64_t b) {
        return l > pad && t > pad && r < view.Width - 1 - pad && b < view.Height - 1 - pad;
    };
    for (size_t k = 0; k < count; ++k) {
        TBounds edge;
        for (size_t j : {k, (k + 1) % now.size()}) {
            edge.Add(now[j], TPixelShift{});
            edge.Add(old[j], shift);
        }
        if (plain && inside(edge.L, edge.T, edge.R, edge.B) &&
            inside(edge.L - shift.Dx, edge.T - shift.Dy, edge.R - shift.Dx, edge.B - shift.Dy))
            continue;
        if (edge.R < -pad || edge.B < -pad || edge.L > view.Width + pad || edge.T > view.Height + pad) continue;
        const bool upright = edge.L == edge.R || edge.T == edge.B;
        if (!plain || !upright) {
            sink.Add(edge, pad);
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
            if (!end.Empty() && end.T <= end.B) sink.Add(end, pad);
    }
}

bool DifferingBoxes(const RecordingCanvas& old, const RecordingCanvas& now, const TPixelShift& shift, int32_t pad,
                    TSize view, std::vector<TBox>& out)
{
    const std::vector<TCanvasCall>& a = old.Calls();
    const std::vector<TCanvasCall>& b = now.Calls();
    if (a.size() != b.size()) return false;
    TPartSink sink(out);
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
        const bool same = SameCall(o, n, shift);
        if (!cut && same) continue;
        const int32_t pen = std::max(n.State.Pen.Width, o.State.Pen.Width);
        if (thinCut && same && !n.State.Rotation) {
            // A filled polygon's cut edges are among those of its outline.
            AddCutEdges(o.Points, n.Points, pen, shift, view, sink, n.Op == CanvasOp::Polyline);
            continue;
        }
        if (cut && same && !n.State.Rotation) {
            // Upright boxes fill whole pixels however they are cut; a
            // polygon differs only along the edges that cross the view.
            if (n.Op == CanvasOp::Rectangle || n.Op == CanvasOp::FillRect) continue;
            if (n.Op == CanvasOp::Polygon) {
                AddCutEdges(o.Points, n.Points, pen, shift, view, sink, false);
                continue;
            }
        }
        TBounds box;
        if (band && n.State.Rotation) {
            // Everything a segment draws lies in its band.
            if (bandPainted) continue;
            for (const TPoint& p : band->Points) box.Add(p, TPixelShift{});
            for (const TPoint& p : bandBefore->Points) box.Add(p, shift);
            bandPainted = true;
            if (!box.Empty()) sink.Add(box, 2);
            continue;
        }
        if ((n.Op == CanvasOp::Polyline || n.Op == CanvasOp::Polygon) && o.Points.size() == n.Points.size()) {
            ChangedVertices(o, n, shift, box);
        }
        if (box.Empty()) {
            for (const TPoint& p : n.Points) box.Add(p, TPixelShift{});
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
        sink.Add(box, pad);
    }
    return true;
}

}  // namespace kartolo
