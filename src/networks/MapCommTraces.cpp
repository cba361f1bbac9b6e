/*
 * Searches for routes between two network nodes and keeps them in one ordered list, complete ones
 * moved to the front. Search creates or reuses the search in the caller's slot and hands over to
 * RunShortest or to the best-first Run. Run expands the route at `current`: Expand walks the
 * object of its last node forward and, where allowed, a copy backward, while Branch adds a route
 * for each usable link met. The arena owns the routes and the list only orders them, so each
 * removal must do both. List edits shift indices, which is why `current` and m_tracked are
 * adjusted along with them.
 */
#include "networks/MapCommTraces.h"

#include <algorithm>
#include <cmath>

#include "base/SafeMath.h"
#include "model/MapPage.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapShortestRoute.h"
#include "networks/MapTraceControl.h"

namespace kartolo {
namespace {

int32_t RoundedDistance(const TMapCommNode* from, const TMapCommNode* to)
{
    // The subtraction is done in double, so coordinates far apart do not overflow int32_t.
    const double dx = double(to->X()) - from->X(), dy = double(to->Y()) - from->Y();
    return TruncToInt32(std::round(std::sqrt(dx * dx + dy * dy)));
}

// The product is taken in 64 bits and the division drops the fraction: 150 percent of 101 gives
// 151.
int32_t PercentOf(int32_t value, int32_t percent) { return ClampToInt32(int64_t(value) * percent / 100); }

}  // namespace

// m_initialLimit is computed from m_startDistance, so the latter must stay declared first. At 300
// percent a distance of 40 gives a limit of 120. The nodes are kept as plain pointers without a
// reference.
TMapCommTraces::TMapCommTraces(TMapCommNode* startNode, TMapCommNode* endNode, int32_t percent, int32_t algorithm)
    : m_startNode(startNode),
      m_endNode(endNode),
      m_percent(percent),
      m_algorithm(algorithm),
      m_startDistance(RoundedDistance(startNode, endNode)),
      m_initialLimit(PercentOf(m_startDistance, percent)),
      m_routes(algorithm)
{
}

void TMapCommTraces::Search(TMapCommLevels* levels, Ref<TMapCommTraces>& slot, TMapCommNode* startNode,
                            TMapCommNode* endNode, int32_t percent, int32_t algorithm, int32_t depth, int32_t wanted,
                            TMapTraceControl* control)
{
    if (!startNode || !endNode) return;
    if (!slot) {
        slot = MakeRef<TMapCommTraces>(startNode, endNode, percent, algorithm);
        slot->SetDepth(depth);
    }
    // The slot is filled by now, so a search from a node to itself leaves a search without new
    // routes rather than an empty slot.
    if (startNode == endNode) return;
    if (slot->Algorithm() == TraceShortest) slot->RunShortest(levels, startNode, wanted, control);
    else slot->Run(levels, startNode, wanted, control);
}

void TMapCommTraces::Search(TMapPage* page, Ref<TMapCommTraces>& slot, TMapCommNode* startNode, TMapCommNode* endNode,
                            int32_t percent, int32_t algorithm, int32_t depth, int32_t wanted,
                            TMapTraceControl* control)
{
    // Without a page the levels are null, and the best-first search then follows no links.
    Search(page ? page->CommLevels() : nullptr, slot, startNode, endNode, percent, algorithm, depth, wanted, control);
}

TMapNodesList* TMapCommTraces::Route(int index) const
{
    return index >= 0 && index < Count() ? m_routes.At(index) : nullptr;
}

void TMapCommTraces::Run(TMapCommLevels* levels, TMapCommNode* startNode, int32_t wanted, TMapTraceControl* control)
{
    m_cancelled = false;
    // The start node's links are expanded for the start route itself, wherever
    // an earlier search's routes put it.
    Branch(levels, startNode, MakeRoute(nullptr, startNode, 0));
    // Routes before `current` are done with. Every expansion either removes a route or moves
    // `current` on, so the loop cannot stall on one route.
    int current = 0;
    int32_t found = 0;
    while (current < Count() && found < wanted && Count() < m_depth) {
        if (control) {
            if (control->Cancelled()) {
                m_cancelled = true;
                return;
            }
            control->Progressed(found);
        }
        Expand(levels, current, found);
    }
}

// The routes go to the head of the list, the shortest first, with the
// figures the best-first search would give them on the same way.
void TMapCommTraces::RunShortest(TMapCommLevels* levels, TMapCommNode* startNode, int32_t wanted,
                                 TMapTraceControl* control)
{
    auto routes = TMapShortestRoute::Find(levels, startNode, m_endNode, wanted, control);
    // Routes found before a cancellation are still added below.
    m_cancelled = control && control->Cancelled();
    std::vector<TMapNodesList*> made;
    for (const auto& steps : routes) {
        TMapNodesList* route = m_arena.NewRoute();
        route->m_startDistance = route->m_distance = m_startDistance;
        route->m_limit = m_initialLimit;
        route->m_percent = m_percent;
        route->m_endNode = m_endNode;
        for (const TMapShortestRoute::Step& step : steps) {
            const int32_t d = RoundedDistance(step.Node, m_endNode);
            // The limit follows the best distance so far. At 300 percent, nodes at distances 100,
            // 60 and 80 leave it at 180, as the last one is no improvement.
            if (d < route->m_distance) {
                route->m_limit = PercentOf(d, m_percent);
                route->m_distance = d;
            }
            // The first node of a route is where it starts, so arriving there is no transition.
            if (step.ByLink && route->Count() > 0) ++route->m_transitions;
            route->Append(step.Node, m_arena);
        }
        route->m_complete = true;
        made.push_back(route);
    }
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a->Length() < b->Length(); });
    for (size_t i = 0; i < made.size(); ++i) m_routes.Insert(int(i), made[i]);
}

void TMapCommTraces::Expand(TMapCommLevels* levels, int& current, int32_t& found)
{
    // The route stays in the arena until it is removed, which only the walks do.
    TMapNodesList* route = m_routes.At(current);
    const TMapCommNode* last = route->Last();
    // A route already at the end point is passed over without counting as found. This skips the
    // complete routes an earlier search left at the front.
    if (AtEnd(last)) {
        ++current;
        return;
    }
    TMapComm* object = last->Owner();
    const int k = object ? object->IndexOfNode(last) : -1;
    if (k < 0) {
        // The node has left the network: there is nothing to walk along.
        RemoveRoute(current);
        return;
    }
    // The backward copy must be made before the forward walk appends to the route. It goes behind
    // `current`, so that index stays valid. From node 2 of 5, the forward walk visits 3 and 4 and
    // the copy visits 1 and 0.
    m_tracked = !object->OneSided() && k > 0 ? MakeRoute(route, nullptr, current + 1) : -1;
    Walk(levels, object, current, k + 1, +1, current, found);
    // The forward walk may have shifted or removed the copy, so its index is taken from m_tracked
    // only now.
    const int backward = m_tracked;
    m_tracked = -1;
    if (backward >= 0) Walk(levels, object, backward, k - 1, -1, current, found);
}

// Walks route `index` along `object` from node `from` in direction `step`
// until it gives up, reaches the end point or runs off the object.
void TMapCommTraces::Walk(TMapCommLevels* levels, TMapComm* object, int index, int from, int step, int& current,
                          int32_t& found)
{
    TMapNodesList* route = m_routes.At(index);
    for (int k = from; k >= 0 && k < object->NodesCount(); k += step) {
        TMapCommNode* node = object->Node(k);
        if (GivesUp(*route, node)) {
            RemoveRoute(index);
            return;
        }
        route->Append(node, m_arena);
        if (AtEnd(node)) {
            if (Accepted(index)) {
                route->m_complete = true;
                // The finished route joins the leading ones, which moves the next open route one
                // place back; `current` is raised below to match.
                MoveToFront(index);
                ++found;
                ++current;
            } else {
                RemoveRoute(index);
            }
            return;
        }
        // New routes go behind this one, so its index stays.
        if (node->LinksCount() > 0) Branch(levels, node, index);
    }
    // The object ended before the end point was reached. Only this route goes; the ones branched
    // off on the way remain open.
    RemoveRoute(index);
}

void TMapCommTraces::Branch(TMapCommLevels* levels, const TMapCommNode* node, int index)
{
    // Without levels no link can be resolved.
    if (!levels) return;
    // New routes go behind the parent, which stays where it is.
    const TMapNodesList* route = m_routes.At(index);
    for (const TMapCommLink& link : node->Links()) {
        TMapCommNode* target = levels->LinkTarget(link);
        // Skipping targets the route already holds keeps it from looping through links. The target
        // is appended without asking GivesUp, so the limit is first tested on the next node
        // walked.
        if (target && !route->Contains(target)) MakeRoute(route, target, index + 1);
    }
}

int TMapCommTraces::MakeRoute(const TMapNodesList* parent, TMapCommNode* node, int from)
{
    TMapNodesList* route = m_arena.NewRoute();
    if (parent) {
        route->CopyFrom(*parent, m_arena);
    } else {
        route->m_startDistance = route->m_distance = m_startDistance;
        route->m_limit = m_initialLimit;
        route->m_percent = m_percent;
    }
    route->m_endNode = m_endNode;
    if (node) {
        route->Append(node, m_arena);
        // Only a step over a link is a transition; the backward copy comes without a node and
        // counts none.
        if (parent) ++route->m_transitions;
    }
    return InsertRoute(route, from);
}

int TMapCommTraces::InsertRoute(TMapNodesList* route, int from)
{
    // The place depends on the route's figures, so its nodes and transitions must be complete
    // before this call.
    const int i = m_routes.InsertionIndex(*route, from);
    m_routes.Insert(i, route);
    if (m_tracked >= i) ++m_tracked;
    return i;
}

bool TMapCommTraces::GivesUp(TMapNodesList& route, const TMapCommNode* node) const
{
    // Points are compared rather than nodes, so a route also ends when it meets a different node
    // at a place it has been.
    if (route.HoldsPoint(node->X(), node->Y())) return true;
    const int32_t d = RoundedDistance(node, m_endNode);
    // With a start distance of 100 and 150 percent the limit is 150. After a node at distance 80
    // it is 120, and a node at 130 then ends the route.
    if (d > route.m_limit) return true;
    // Every approach tightens the limit, so a route may stray only within
    // Percent of the best distance it has reached.
    if (d < route.m_distance) {
        route.m_limit = PercentOf(d, route.m_percent);
        route.m_distance = d;
    }
    return false;
}

bool TMapCommTraces::Accepted(int index) const
{
    // A finished route must be no longer than the one at the head. After lengths 120 and 90 are
    // accepted, one of 100 is dropped and another of 90 still gets in.
    return index == 0 || m_routes.At(0)->Length() >= m_routes.At(index)->Length();
}

bool TMapCommTraces::AtEnd(const TMapCommNode* node) const
{
    // Any node at the end point's coordinates ends the search, not just the end node itself.
    return node->X() == m_endNode->X() && node->Y() == m_endNode->Y();
}

void TMapCommTraces::RemoveRoute(int index)
{
    TMapNodesList* route = m_routes.At(index);
    m_routes.Erase(index);
    m_arena.FreeRoute(route);
    if (m_tracked > index) --m_tracked;
    else if (m_tracked == index) m_tracked = -1;
}

void TMapCommTraces::MoveToFront(int index)
{
    TMapNodesList* route = m_routes.At(index);
    m_routes.Erase(index);
    m_routes.Insert(0, route);
    // Moving route 3 to the front shifts routes 0 to 2 back by one, so a tracked 1 becomes 2 while
    // a tracked 5 stays.
    if (m_tracked == index) m_tracked = 0;
    else if (m_tracked >= 0 && m_tracked < index) ++m_tracked;
}

}  // namespace kartolo
