#pragma once
// The spatial indexes of the layers and network levels that have been drawn,
// kept between paints so that a paint costs what is on screen.
//
// An index is a cache.  While the model's geometry stamp is what it was at
// the last use, nothing can have moved and the index is used as it is;
// otherwise it is checked against the boxes of its list (count and every
// box) and rebuilt when anything differs, so no model change can make a
// paint miss an object.  Entries of lists not drawn for a while are dropped.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/Geometry.h"
#include "render/SpatialIndex.h"

namespace kartolo {

class TMapObjects;
class TMapComms;

// A view in map units, both ends included, and the smallest larger side an
// object needs to show at all.
struct TIndexQuery {
    int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int64_t MinSide = 0;
};

class TRenderCache {
public:
    // The cache of the page painter.
    static TRenderCache& Shared();

    // Marks the start of a paint; lists not drawn for many paints are forgotten.
    void BeginPass();
    // Replaces `out` with the indices, ascending, of the objects that may
    // show in the view; every object that shows is among them.
    void LayerCandidates(const TMapObjects& layer, const TIndexQuery& query, std::vector<int32_t>& out);
    void LevelCandidates(const TMapComms& level, const TIndexQuery& query, std::vector<int32_t>& out);

    void Clear() { m_entries.clear(); }
    size_t Size() const { return m_entries.size(); }
    // How many indexes were built and how many were checked box by box,
    // for tests of the validation.
    uint64_t Builds() const { return m_builds; }
    uint64_t Checks() const { return m_checks; }

private:
    struct Entry {
        std::vector<TBox> Boxes;
        TSpatialIndex Index;
        uint64_t LastPass = 0;
        uint64_t Stamp = 0;
    };

    // Lists this short are cheaper to walk than to index.
    static constexpr size_t MinIndexed = 64;
    static constexpr uint64_t KeptPasses = 32;

    template <class Boxes>
    void Candidates(const void* key, size_t count, Boxes boxOf, const TIndexQuery& query, std::vector<int32_t>& out);

    std::unordered_map<const void*, Entry> m_entries;
    uint64_t m_pass = 0;
    uint64_t m_builds = 0;
    uint64_t m_checks = 0;
};

}  // namespace kartolo
