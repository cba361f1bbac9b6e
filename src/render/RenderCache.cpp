/*
 * Answers which objects of a layer or level may show in an area, from a spatial index kept per
 * list address. BeginPass advances the pass number that ages the entries, and both public queries
 * share one template that is handed the way to fetch a box.
 */
#include "render/RenderCache.h"

#include <numeric>

#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapComm.h"
#include "networks/MapComms.h"

namespace kartolo {

TRenderCache& TRenderCache::Shared()
{
    static TRenderCache cache;
    return cache;
}

// An entry last used in pass 10 survives pass 42, where the difference is 32, and is dropped at
// pass 43.
void TRenderCache::BeginPass()
{
    ++m_pass;
    std::erase_if(m_entries, [this](const auto& item) { return m_pass - item.second.LastPass > KeptPasses; });
}

template <class Boxes>
void TRenderCache::Candidates(const void* key, size_t count, Boxes boxOf, const TIndexQuery& query,
                              std::vector<int32_t>& out)
{
    out.clear();
    if (count < MinIndexed) {
        out.resize(count);
        std::iota(out.begin(), out.end(), 0);
        return;
    }
    Entry& entry = m_entries[key];
    entry.LastPass = m_pass;
    const uint64_t stamp = TMapObject::GeometryStamp();
    // A new entry has no boxes, so its count cannot match and it goes straight to building.
    bool same = entry.Boxes.size() == count;
    if (same && entry.Stamp != stamp) {
        ++m_checks;
        for (size_t i = 0; same && i < count; ++i) same = entry.Boxes[i] == boxOf(int(i));
    }
    // Stored even when the boxes proved equal, so the next use under this stamp skips the walk.
    entry.Stamp = stamp;
    if (!same) {
        entry.Boxes.resize(count);
        for (size_t i = 0; i < count; ++i) entry.Boxes[i] = boxOf(int(i));
        entry.Index.Build(entry.Boxes);
        ++m_builds;
    }
    entry.Index.Query(query.Left, query.Top, query.Right, query.Bottom, query.MinSide, out);
}

void TRenderCache::LayerCandidates(const TMapObjects& layer, const TIndexQuery& query, std::vector<int32_t>& out)
{
    Candidates(&layer, size_t(layer.Count()), [&layer](int i) { return layer.Item(i)->Box(); }, query, out);
}

void TRenderCache::LevelCandidates(const TMapComms& level, const TIndexQuery& query, std::vector<int32_t>& out)
{
    Candidates(&level, size_t(level.Count()), [&level](int i) { return level.CommObject(i)->Box(); }, query, out);
}

}  // namespace kartolo
