#pragma once
// The objects of a page found by where they can draw at one scale: each
// object's box widened by its own reach (TReachMeasure), in an index per
// layer and network level.  A pan asks it which objects can touch a strip
// or an edge of the view, however far their captions or constant-size
// symbols reach, without widening every question by the farthest reach of
// the page.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/PageReach.h"
#include "render/RenderCache.h"
#include "render/SpatialIndex.h"

namespace kartolo {

class TMapObjects;
class TMapComms;
class TMapPage;

class TReachIndex {
public:
    // Every layer and level of the page at scale d (percent).
    TReachIndex(const TMapPage& page, double d, TReachMeasure& measure);

    double Scale() const { return m_scale; }
    // The largest reach of the page in pixels.
    int32_t Reach() const { return m_reach; }
    // Replaces `out` with the indices, ascending, of the objects whose
    // widened box meets the query; false when the list is not the one
    // indexed (it changed since).
    bool Candidates(const void* list, int32_t count, const TIndexQuery& query, std::vector<int32_t>& out) const;

private:
    struct TEntry {
        int32_t Count = 0;
        TSpatialIndex Index;
    };
    std::unordered_map<const void*, TEntry> m_lists;
    double m_scale = 100;
    int32_t m_reach = 0;
};

}  // namespace kartolo
