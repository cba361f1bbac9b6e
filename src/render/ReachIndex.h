#pragma once
// The objects of a page found by where they can draw at one scale.  A pan
// asks it which objects can touch a strip or an edge of the view, however
// far their captions or constant-size symbols reach, without widening every
// question by the farthest reach of the page.
//
// It comes in two forms.  The exact one files each object's box widened by
// its own reach (TReachMeasure) in an index per layer and network level.
// Measuring every object of a large city takes longer than several whole
// paints, so the bounded form keeps only each list's farthest reach and asks
// the render cache (the boxes the paint indexes anyway) with the question
// widened by it: more objects come back, each a superset of what can reach
// the question; its bounds do not depend on the scale.

#include <cstdint>
#include <functional>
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
    // The exact form: every layer and level of the page at scale d (percent).
    TReachIndex(const TMapPage& page, double d, TReachMeasure& measure);
    // The bounded form, answered through `cache`, which must outlive it;
    // nothing is known until MeasureBounds has gone through the page.
    TReachIndex(TRenderCache& cache, double d);

    // Measures the page's objects until done, or until `yield` answers true
    // (asked between objects); true when done.  Lists the page gained, lost
    // or changed in count since the last step start the measuring again.
    bool MeasureBounds(const TMapPage& page, TReachMeasure& measure, const std::function<bool()>& yield = {});
    bool Complete() const { return m_complete; }

    double Scale() const { return m_scale; }
    bool Bounded() const { return m_cache != nullptr; }
    // The bounded form serves any scale; false for the exact one.
    bool Rescale(double d);
    // The largest reach of the page in pixels.
    int32_t Reach() const { return m_reach; }
    // Replaces `out` with the indices, ascending, of the objects whose
    // widened box meets the query (the bounded form: at least those; it
    // also leaves out boxes whose larger side is below the query's
    // MinSide); false when the list is not the one indexed (it changed since).
    bool Candidates(const void* list, int32_t count, const TIndexQuery& query, std::vector<int32_t>& out) const;

private:
    struct TEntry {
        int32_t Count = 0;
        TSpatialIndex Index;
        // The bounded form: the farthest reach of the list's objects.
        bool Level = false;
        TPageReach Bound;
    };

    struct TListRef {
        const void* List = nullptr;
        bool Level = false;
    };
    // The page's lists in order, as the bounded form saw them, and how far
    // its measuring went.
    static std::vector<TListRef> ListsOf(const TMapPage& page);
    bool SameLists(const std::vector<TListRef>& now) const;

    std::unordered_map<const void*, TEntry> m_lists;
    TRenderCache* m_cache = nullptr;
    std::vector<TListRef> m_order;
    size_t m_nextList = 0;
    int32_t m_nextItem = 0;
    bool m_complete = true;
    double m_scale = 100;
    int32_t m_reach = 0;
};

}  // namespace kartolo
