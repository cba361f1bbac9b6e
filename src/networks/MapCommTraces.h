#pragma once
// A route search through the network levels of a page: a best-first search
// over partial routes.  A partial route always ends at a node of some
// network object; one expansion walks the rest of that object node by node in
// one direction and spawns a new partial route at every link on the way.

#include <cstdint>
#include <vector>

#include "base/RefCounted.h"
#include "networks/MapNodesList.h"
#include "networks/MapRouteArena.h"
#include "networks/MapTraceList.h"

namespace kartolo {

class TMapComm;
class TMapCommLevels;
class TMapTraceControl;
class TMapCommNode;
class TMapPage;

// The orders of the open list.
enum TraceAlgorithm : int32_t {
    // Fewest transitions first, then nearest to the end point.
    TraceFewestTransitions = 1,
    // Nearest to the end point first.
    TraceNearest = 2,
    // Smallest weighted key of transitions and remaining distance first.
    TraceWeighted = 3,
    // Largest progress per unit of length first.
    TraceProgress = 4,
    // Not an order: the shortest ways by length (TMapShortestRoute), complete
    // routes only, the shortest first.
    TraceShortest = 5,
};

class TMapCommTraces : public TRefCounted {
public:
    static constexpr int32_t DefaultDepth = 5000;
    static constexpr int32_t DefaultPercent = 300;

    // Distances are taken between the two nodes, which must exist.
    TMapCommTraces(TMapCommNode* startNode, TMapCommNode* endNode, int32_t percent, int32_t algorithm);

    // Makes the search in `slot` when the slot is empty, then (for two
    // different nodes) searches until `wanted` routes are complete, the open
    // list is exhausted or it holds `depth` routes.  A search already in the
    // slot keeps its parameters and its routes and searches again.  With a
    // `control`, the search also stops when it is cancelled.
    static void Search(TMapCommLevels* levels, Ref<TMapCommTraces>& slot, TMapCommNode* startNode,
                       TMapCommNode* endNode, int32_t percent, int32_t algorithm, int32_t depth, int32_t wanted,
                       TMapTraceControl* control = nullptr);
    // Links are resolved in the page's network levels.
    static void Search(TMapPage* page, Ref<TMapCommTraces>& slot, TMapCommNode* startNode, TMapCommNode* endNode,
                       int32_t percent, int32_t algorithm, int32_t depth, int32_t wanted,
                       TMapTraceControl* control = nullptr);

    int32_t Depth() const { return m_depth; }
    void SetDepth(int32_t depth) { m_depth = depth; }
    int32_t Algorithm() const { return m_algorithm; }
    int32_t Percent() const { return m_percent; }
    int32_t StartDistance() const { return m_startDistance; }
    int32_t InitialLimit() const { return m_initialLimit; }
    TMapCommNode* StartNode() const { return m_startNode; }
    TMapCommNode* EndNode() const { return m_endNode; }
    // The last search was stopped by its control before it ended by itself.
    bool Cancelled() const { return m_cancelled; }

    // The partial routes; the complete ones lead, from index 0.
    int Count() const { return m_routes.Count(); }
    // None outside 0 .. Count() - 1.
    TMapNodesList* Route(int index) const;

private:
    void Run(TMapCommLevels* levels, TMapCommNode* startNode, int32_t wanted, TMapTraceControl* control);
    void RunShortest(TMapCommLevels* levels, TMapCommNode* startNode, int32_t wanted, TMapTraceControl* control);
    void Expand(TMapCommLevels* levels, int& current, int32_t& found);
    void Walk(TMapCommLevels* levels, TMapComm* object, int route, int from, int step, int& current, int32_t& found);

    // A copy of `parent` (or a fresh route) with `node` appended, inserted
    // by the order of the algorithm from index `from`; returns its index.
    int MakeRoute(const TMapNodesList* parent, TMapCommNode* node, int from);
    int InsertRoute(TMapNodesList* route, int from);
    // True when the route gives up on `node`; tightens its limit otherwise.
    bool GivesUp(TMapNodesList& route, const TMapCommNode* node) const;
    void Branch(TMapCommLevels* levels, const TMapCommNode* node, int route);
    bool Accepted(int route) const;
    bool AtEnd(const TMapCommNode* node) const;

    // List edits that keep m_tracked on the same route.
    void RemoveRoute(int index);
    void MoveToFront(int index);

    TMapCommNode* m_startNode;
    TMapCommNode* m_endNode;
    int32_t m_percent;
    int32_t m_algorithm;
    int32_t m_depth = DefaultDepth;
    int32_t m_startDistance;
    int32_t m_initialLimit;
    // Owns the routes; m_routes orders them.
    TMapRouteArena m_arena;
    TMapTraceList m_routes;
    // The backward copy of the route being expanded, or -1.
    int m_tracked = -1;
    bool m_cancelled = false;
};

}  // namespace kartolo
