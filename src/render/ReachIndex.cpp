/*
 * Answers which objects of a page can draw into a given area at one scale, with an entry per list
 * under the list's address. Built with a measure, it widens the objects' boxes by their own reach
 * and indexes them at once. Built with a cache, it needs MeasureBounds to collect a farthest reach
 * per list, in steps that can be interrupted; Candidates refuses until that is done, then widens
 * the question and passes it to the cache. Both forms refuse a list whose count has changed.
 */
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

// The box grows on both sides: a reach of 10 pixels at scale 50 is 20 units plus one for rounding,
// so X 100 with width 40 becomes X 79 with width 82. A negative size counts as zero, and the sums
// are made in 64 bits before clamping.
TBox Widened(const TBox& box, const TPageReach& reach, double d)
{
    const int64_t units = ReachUnits(reach, d);
    const int64_t w = std::max<int64_t>(box.Width, 0), h = std::max<int64_t>(box.Height, 0);
    return {ClampToInt32(int64_t(box.X) - units), ClampToInt32(int64_t(box.Y) - units), ClampToInt32(w + 2 * units),
            ClampToInt32(h + 2 * units)};
}

// Fetching a few objects ahead lets the measuring overlap its loads.
constexpr int MeasureAhead = 8;
// Objects measured between two questions whether to stop.
constexpr int32_t MeasuredPerQuestion = 64;

// The flag must tell the list's true type, since the pointer carries none and the cast is
// unchecked.
int32_t ListCount(const void* list, bool level)
{
    return level ? static_cast<const TMapComms*>(list)->Count() : static_cast<const TMapObjects*>(list)->Count();
}

}  // namespace

// The cache pointer stays null and m_complete keeps its default of true, so Candidates can answer
// as soon as construction ends.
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

TReachIndex::TReachIndex(TRenderCache& cache, double d) : m_cache(&cache), m_complete(false), m_scale(d > 0 ? d : 100)
{
}

std::vector<TReachIndex::TListRef> TReachIndex::ListsOf(const TMapPage& page)
{
    std::vector<TListRef> lists;
    for (int l = 0; l < page.LayerCount(); ++l) lists.push_back({page.Layer(l), false});
    const TMapCommLevels* levels = page.CommLevels();
    for (int l = 0; levels && l < levels->Count(); ++l) lists.push_back({levels->Layer(l), true});
    return lists;
}

bool TReachIndex::SameLists(const std::vector<TListRef>& now) const
{
    if (now.size() != m_order.size()) return false;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].List != m_order[i].List || now[i].Level != m_order[i].Level) return false;
        const auto entry = m_lists.find(now[i].List);
        if (entry == m_lists.end() || entry->second.Count != ListCount(now[i].List, now[i].Level)) return false;
    }
    return true;
}

bool TReachIndex::MeasureBounds(const TMapPage& page, TReachMeasure& measure, const std::function<bool()>& yield)
{
    if (!m_cache) return true;
    const std::vector<TListRef> now = ListsOf(page);
    if (!SameLists(now)) {
        m_lists.clear();
        m_order = now;
        for (const TListRef& ref : m_order) {
            TEntry& entry = m_lists[ref.List];
            entry.Count = ListCount(ref.List, ref.Level);
            entry.Level = ref.Level;
        }
        m_nextList = 0, m_nextItem = 0, m_complete = false;
    }
    // The position lives in members and the item counter returns to zero only when a list is
    // finished, so the call after an interrupted one goes on in the middle of the list.
    for (; m_nextList < m_order.size(); ++m_nextList, m_nextItem = 0) {
        const TListRef& ref = m_order[m_nextList];
        TEntry& entry = m_lists[ref.List];
        auto measureItems = [&](auto item) {
            while (m_nextItem < entry.Count) {
                if (m_nextItem + MeasureAhead < entry.Count) {
                    const auto* ahead = item(m_nextItem + MeasureAhead);
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(ahead->Params());
                }
                const TPageReach r = measure.Of(*item(m_nextItem));
                // Pixels and units are maximised apart: objects with (10, 0) and (0, 50) give the
                // bound (10, 50), which belongs to neither. No scale enters here, so Rescale needs
                // no second measuring.
                entry.Bound.Pixels = std::max(entry.Bound.Pixels, r.Pixels);
                entry.Bound.Units = std::max(entry.Bound.Units, r.Units);
                // The counter moves on before the question, so a stop does not repeat the object
                // just measured. It restarts per list: a list of 100 asks once, after the 64th,
                // and a list of 63 not at all.
                if (++m_nextItem % MeasuredPerQuestion == 0 && yield && yield()) return false;
            }
            return true;
        };
        const bool done = ref.Level ? measureItems([&ref](int32_t i) {
            return static_cast<const TMapComms*>(ref.List)->CommObject(i);
        })
                                    : measureItems([&ref](int32_t i) {
                                          return static_cast<const TMapObjects*>(ref.List)->Item(i);
                                      });
        if (!done) return false;
    }
    m_complete = true;
    Rescale(m_scale);
    return true;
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
    if (!m_complete || found == m_lists.end() || found->second.Count != count) return false;
    const TEntry& entry = found->second;
    if (!m_cache) {
        entry.Index.Query(query.Left, query.Top, query.Right, query.Bottom, 0, out);
        return true;
    }
    // A box widened by r meets the question just when the plain box meets the question widened by
    // r, so the farthest reach covers the nearer ones too. With 21 units, Left 100 and Right 200
    // become 79 and 221.
    const int64_t units = ReachUnits(entry.Bound, m_scale);
    const TIndexQuery widened{query.Left - units, query.Top - units, query.Right + units, query.Bottom + units, query.MinSide};
    if (entry.Level) m_cache->LevelCandidates(*static_cast<const TMapComms*>(list), widened, out);
    else m_cache->LayerCandidates(*static_cast<const TMapObjects*>(list), widened, out);
    return true;
}

}  // namespace kartolo
