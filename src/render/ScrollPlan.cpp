#include "render/ScrollPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/RecordingCanvas.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "render/CommPainter.h"
#include "render/ObjectPainter.h"
#include "render/PageReach.h"
#include "render/PlainLineScroll.h"
#include "render/ReachIndex.h"
#include "render/RenderCache.h"
#include "render/RenderMath.h"
#include "render/ScrollCompare.h"
#include "render/SpatialIndex.h"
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
    TPlanner(const TContentView& from, const TContentView& to, TPixelShift shift, int64_t searchUnits,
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
        if (!NearAnEdge(o.Box(), reach) || ComparedAsLine(o, reach) || TakenWhole(o.Box(), reach)) return;
        TRecorded r;
        Record(r, m_from, m_to, [&o](Canvas& canvas, const TContentView& v) {
            return DrawObject(o, canvas, v.Ox, v.Oy, v.D, v.W, v.H) == 1;
        });
        Compare(r, o.Box(), reach);
    }

    void CheckComm(const TMapComm& o)
    {
        const TPageReach reach = m_measure.Of(o);
        if (!NearAnEdge(o.Box(), reach) || ComparedAsLine(o, reach) || TakenWhole(o.Box(), reach)) return;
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

    // A plain line is compared from its vertices, however long: only where
    // it differs is painted again.
    template <class Line>
    bool ComparedAsLine(const Line& o, const TPageReach& reach)
    {
        std::vector<TBox>& differing = m_differing;
        differing.clear();
        TPartSink sink(differing);
        switch (ComparePlainLine(o, {m_from, m_to, m_shift}, sink)) {
        case TLineScroll::Unknown: return false;
        case TLineScroll::DrawnInOneView: Affected(o.Box(), reach); return true;
        case TLineScroll::Compared: break;
        }
        for (const TBox& d : differing) AddPart(d.X, d.Y, int64_t(d.X) + d.Width, int64_t(d.Y) + d.Height);
        return true;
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
    TPixelShift m_shift;
    int64_t m_searchUnits;
    TReachMeasure& m_measure;
    std::vector<TBox> m_parts;
    std::vector<TBox> m_differing;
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
    static thread_local std::vector<int32_t> found;
    static thread_local std::vector<size_t> runs;
    runs.clear();
    for (TIndexQuery& band : bands) {
        band.MinSide = minSide;
        if (!index.Candidates(list, count, band, found)) return false;
        runs.push_back(out.size());
        out.insert(out.end(), found.begin(), found.end());
    }
    UniteAscendingRuns(out, runs);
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
    TPixelShift shift;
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
