#pragma once
// The open list of a route search: partial routes in list order, kept in a
// counted B-tree (leaves of routes, inner nodes with each child's count and
// the range of its order keys).  The search's one question, "from index s,
// the first route the new one does not sort after", and every insertion and
// removal take logarithmic time however long the list grows.  The list is
// not sorted as a whole (finished routes lead, the route being walked changes
// its figures in place), so the answer is the scan's own answer, found by
// skipping whole subtrees whose key range shows the scan would pass them.
//
// An entry's keys are taken when it is inserted.  The search changes only the
// route it is walking, and asks only about the entries behind that route
// until it leaves the list or is inserted again, so no key goes stale where
// it is looked at.

#include <cstdint>

#include "networks/MapNodesList.h"

namespace kartolo {

class TMapTraceList {
public:
    // `algorithm` is one of TraceAlgorithm; any other keeps routes in the
    // order they are inserted.
    explicit TMapTraceList(int32_t algorithm);
    ~TMapTraceList();
    TMapTraceList(const TMapTraceList&) = delete;
    TMapTraceList& operator=(const TMapTraceList&) = delete;

    int Count() const;
    // `index` must lie in 0 .. Count() - 1.
    TMapNodesList* At(int index) const;

    // From `from` on, the first index whose route `route` does not sort
    // after; Count() when it sorts after all of them.
    int InsertionIndex(const TMapNodesList& route, int from) const;
    // `index` must lie in 0 .. Count().  The list orders routes; it does not
    // own them.
    void Insert(int index, TMapNodesList* route);
    // `index` must lie in 0 .. Count() - 1.
    void Erase(int index);

private:
    struct Summary {
        int32_t size = 0;
        int32_t maxDistance = 0;
        double minKey = 0, maxKey = 0;
    };
    struct Node;
    struct Leaf;
    struct Inner;

    double KeyOf(const TMapNodesList& route) const;
    bool HasTieBreak() const;

    int32_t m_algorithm;
    int m_count = 0;
    Node* m_root;
};

}  // namespace kartolo
