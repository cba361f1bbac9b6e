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

TBox Widened(const TBox& box, const TPageReach& reach, double d)
{
    const int64_t units = int64_t(std::ceil(double(reach.AtScale(d)) * 100 / d)) + 1;
    const int64_t w = std::max<int64_t>(box.Width, 0), h = std::max<int64_t>(box.Height, 0);
    return {ClampToInt32(int64_t(box.X) - units), ClampToInt32(int64_t(box.Y) - units), ClampToInt32(w + 2 * units),
            ClampToInt32(h + 2 * units)};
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

bool TReachIndex::Candidates(const void* list, int32_t count, const TIndexQuery& query, std::vector<int32_t>& out) const
{
    out.clear();
    const auto found = m_lists.find(list);
    if (found == m_lists.end() || found->second.Count != count) return false;
    found->second.Index.Query(query.Left, query.Top, query.Right, query.Bottom, 0, out);
    return true;
}

}  // namespace kartolo
