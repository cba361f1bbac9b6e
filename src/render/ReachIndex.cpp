#include "render/ReachIndex.h"

#include <algorithm>
#include <cmath>

#include "base/SafeMath.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo {
namespace {

// A reach in map units at scale d, with a unit for rounding.
int64_t ReachUnits(const TPageReach& reach, double d) { return int64_t(std::ceil(double(reach.AtScale(d)) * 100 / d)) + 1; }

TBox Widened(const TBox& box, const TPageReach& reach, double d)
{
    const int64_t units = ReachUnits(reach, d);
    const int64_t w = std::max<int64_t>(box.Width, 0), h = std::max<int64_t>(box.Height, 0);
    return {ClampToInt32(int64_t(box.X) - units), ClampToInt32(int64_t(box.Y) - units), ClampToInt32(w + 2 * units),
            ClampToInt32(h + 2 * units)};
}

// Fetching a few objects ahead lets the measuring pass overlap its loads.
constexpr int MeasureAhead = 8;

template <class List, class Item>
void MeasureList(const List& list, Item item, TReachMeasure& measure, TPageReach& bound)
{
    const int count = list.Count();
    for (int i = 0; i < count; ++i) {
        if (i + MeasureAhead < count) {
            const auto* ahead = item(i + MeasureAhead);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead->Params());
        }
        const TPageReach r = measure.Of(*item(i));
        bound.Pixels = std::max(bound.Pixels, r.Pixels);
        bound.Units = std::max(bound.Units, r.Units);
    }
}

}  // namespace

TReachIndex::TReachIndex(const TMapPage& page, double d, TReachMeasure& measure) : m_scale(d > 0 ? d : 100)
{
    std::vector<TBox> boxes;
    auto note = [&](const TBox& box, const TPageReach& reach) {
        m_reach = std::max(m_reach, reach.AtScale(m_scale));
        boxes.push_back(Widened(box, reach, m_scale));
    };
    for (int l = 0; l < page.LayerCount(); ++l) {
        const TMapObjects& layer = *page.Layer(l);
        boxes.clear();
        for (int i = 0; i < layer.Count(); ++i) note(layer.Item(i)->Box(), measure.Of(*layer.Item(i)));
        TEntry& entry = m_lists[&layer];
        entry.Count = layer.Count();
        entry.Index.Build(boxes);
    }
    const TMapCommLevels* levels = page.CommLevels();
    for (int l = 0; levels && l < levels->Count(); ++l) {
        const TMapComms& level = *levels->Layer(l);
        boxes.clear();
        for (int i = 0; i < level.Count(); ++i) note(level.CommObject(i)->Box(), measure.Of(*level.CommObject(i)));
        TEntry& entry = m_lists[&level];
        entry.Count = level.Count();
        entry.Index.Build(boxes);
    }
}

TReachIndex::TReachIndex(const TMapPage& page, double d, TReachMeasure& measure, TRenderCache& cache)
    : m_cache(&cache), m_scale(d > 0 ? d : 100)
{
    for (int l = 0; l < page.LayerCount(); ++l) {
        const TMapObjects& layer = *page.Layer(l);
        TEntry& entry = m_lists[&layer];
        entry.Count = layer.Count();
        MeasureList(layer, [&layer](int i) { return layer.Item(i); }, measure, entry.Bound);
    }
    const TMapCommLevels* levels = page.CommLevels();
    for (int l = 0; levels && l < levels->Count(); ++l) {
        const TMapComms& level = *levels->Layer(l);
        TEntry& entry = m_lists[&level];
        entry.Count = level.Count();
        entry.Level = true;
        MeasureList(level, [&level](int i) { return level.CommObject(i); }, measure, entry.Bound);
    }
    Rescale(m_scale);
}

bool TReachIndex::Rescale(double d)
{
    if (!m_cache || !(d > 0)) return false;
    m_scale = d;
    m_reach = 0;
    for (const auto& [list, entry] : m_lists) m_reach = std::max(m_reach, entry.Bound.AtScale(d));
    return true;
}

bool TReachIndex::Candidates(const void* list, int32_t count, const TIndexQuery& query, std::vector<int32_t>& out) const
{
    out.clear();
    const auto found = m_lists.find(list);
    if (found == m_lists.end() || found->second.Count != count) return false;
    const TEntry& entry = found->second;
    if (!m_cache) {
        entry.Index.Query(query.Left, query.Top, query.Right, query.Bottom, 0, out);
        return true;
    }
    const int64_t units = ReachUnits(entry.Bound, m_scale);
    const TIndexQuery widened{query.Left - units, query.Top - units, query.Right + units, query.Bottom + units, query.MinSide};
    if (entry.Level) m_cache->LevelCandidates(*static_cast<const TMapComms*>(list), widened, out);
    else m_cache->LayerCandidates(*static_cast<const TMapObjects*>(list), widened, out);
    return true;
}

}  // namespace kartolo
