/*
 * Finds several different routes by running an A* search once per attempt. Each run takes nodes
 * from a queue ordered by cost so far plus straight distance to the end, records the cheapest way
 * into each node, and follows those records back to form the path. Between runs the nodes of the
 * accepted route join a set that makes steps into them dearer, which pushes the next run
 * elsewhere.
 */
#include "networks/MapShortestRoute.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapTraceControl.h"

namespace kartolo {
namespace {

// A step into a node of a route already found costs this much more, so the
// next search prefers another way where one is not much longer.
constexpr double ReusePenalty = 1.5;
// The control is looked at once per this many settled nodes.
constexpr int ControlInterval = 256;

// Serves as both step length and estimate. Since no step costs less than its straight length, the
// estimate never exceeds the remaining cost, rounding aside, and a settled node need not be opened
// again.
double Straight(const TMapCommNode* a, const TMapCommNode* b)
{
    const double dx = double(b->X()) - a->X(), dy = double(b->Y()) - a->Y();
    return std::sqrt(dx * dx + dy * dy);
}

// Good for one Run: the visits, the queue and the order counter are not reset. The set of used
// nodes is held by reference and must outlive the search.
class Search {
public:
    Search(TMapCommLevels* levels, TMapCommNode* end, const std::unordered_set<const TMapCommNode*>& used,
           TMapTraceControl* control)
        : m_levels(levels), m_end(end), m_used(used), m_control(control)
    {
    }

    // The steps from `start` to the nearest node at the end point, or none.
    std::vector<TMapShortestRoute::Step> Run(TMapCommNode* start)
    {
        // A start at the end point is no route, as in the best-first search.
        if (AtEnd(start)) return {};
        // The null predecessor marks the start, where Path stops.
        Reach(start, nullptr, false, 0);
        int settled = 0;
        while (!m_open.empty()) {
            const Open top = m_open.top();
            m_open.pop();
            Visit& visit = m_visits[top.node];
            // Cheaper finds are queued again instead of updating the old entry. A node reached at
            // cost 10 and then at 7 is in the queue twice; the 7 comes out first and settles it,
            // and the 10 is skipped here.
            if (visit.settled || top.cost > visit.cost) continue;
            visit.settled = true;
            if (AtEnd(top.node)) return Path(top.node);
            // Asks at the first node expanded, then at the 257th, and so on, so a control that is
            // already cancelled stops the run at once.
            if (m_control && settled++ % ControlInterval == 0) {
                if (m_control->Cancelled()) return {};
                m_control->Progressed(0);
            }
            Expand(top.node, visit.cost);
        }
        return {};
    }

private:
    // The cheapest way found so far into one node; once settled, it is final.
    struct Visit {
        double cost = 0;
        TMapCommNode* from = nullptr;
        bool byLink = false;
        bool settled = false;
    };
    struct Open {
        double estimate;
        // Kept beside the estimate so that Run can tell an outdated entry from the current one.
        double cost;
        // Ties go to the node reached first, so every run gives the same route.
        uint64_t order;
        TMapCommNode* node;
        // priority_queue puts the greatest on top, so the comparison is reversed: an estimate of 5
        // comes out before one of 9.
        bool operator<(const Open& other) const
        {
            if (estimate != other.estimate) return estimate > other.estimate;
            return order > other.order;
        }
    };

    // Judged by coordinates, so another object's node at the same point also ends the search.
    bool AtEnd(const TMapCommNode* n) const { return n->X() == m_end->X() && n->Y() == m_end->Y(); }

    void Expand(TMapCommNode* node, double cost)
    {
        // A node without an owner, or not found in it, can still be left over its links. Step
        // drops a null neighbour, so the ends of the object need no test here.
        if (TMapComm* object = node->Owner()) {
            const int k = object->IndexOfNode(node);
            if (k >= 0) {
                Step(node, object->Node(k + 1), false, cost);
                if (!object->OneSided()) Step(node, object->Node(k - 1), false, cost);
            }
        }
        for (const TMapCommLink& link : node->Links()) Step(node, m_levels ? m_levels->LinkTarget(link) : nullptr, true, cost);
    }

    void Step(TMapCommNode* from, TMapCommNode* to, bool byLink, double cost)
    {
        if (!to) return;
        // A straight length of 10 into a used node costs 15.
        const double length = Straight(from, to) * (m_used.count(to) ? ReusePenalty : 1.0);
        Reach(to, from, byLink, cost + length);
    }

    void Reach(TMapCommNode* node, TMapCommNode* from, bool byLink, double cost)
    {
        auto [it, fresh] = m_visits.try_emplace(node);
        Visit& visit = it->second;
        // A fresh visit holds cost 0 and would fail the comparison, hence the test of `fresh`. At
        // equal cost the earlier way stays, which keeps results repeatable.
        if (!fresh && (visit.settled || visit.cost <= cost)) return;
        visit.cost = cost;
        visit.from = from;
        visit.byLink = byLink;
        m_open.push({cost + Straight(node, m_end), cost, m_order++, node});
    }

    // Collects the steps from the end back to the start, then reverses them; each byLink tells how
    // its own node was entered.
    std::vector<TMapShortestRoute::Step> Path(TMapCommNode* last) const
    {
        std::vector<TMapShortestRoute::Step> steps;
        for (TMapCommNode* n = last; n;) {
            const Visit& visit = m_visits.at(n);
            steps.push_back({n, visit.byLink});
            n = visit.from;
        }
        std::reverse(steps.begin(), steps.end());
        return steps;
    }

    TMapCommLevels* m_levels;
    TMapCommNode* m_end;
    const std::unordered_set<const TMapCommNode*>& m_used;
    TMapTraceControl* m_control;
    std::unordered_map<const TMapCommNode*, Visit> m_visits;
    std::priority_queue<Open> m_open;
    uint64_t m_order = 0;
};

// Ignores ByLink, so routes over the same nodes count as one even if a step was made differently.
// Differing lengths compare unequal.
bool SameNodes(const std::vector<TMapShortestRoute::Step>& a, const std::vector<TMapShortestRoute::Step>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.Node == y.Node; });
}

}  // namespace

// Every attempt starts a new Search, while `used` carries over. A repeated route ends the loop
// because it would add no new node to `used`, and the next run would only give it again. If a
// later attempt is cancelled, the routes found before it are still returned.
std::vector<std::vector<TMapShortestRoute::Step>> TMapShortestRoute::Find(TMapCommLevels* levels, TMapCommNode* start,
                                                                          TMapCommNode* end, int32_t wanted,
                                                                          TMapTraceControl* control)
{
    std::vector<std::vector<Step>> routes;
    std::unordered_set<const TMapCommNode*> used;
    for (int32_t attempt = 0; attempt < wanted; ++attempt) {
        std::vector<Step> route = Search(levels, end, used, control).Run(start);
        if (route.empty()) break;
        // The same way again: the penalties found no other.
        if (std::any_of(routes.begin(), routes.end(), [&](const auto& r) { return SameNodes(r, route); })) break;
        // Done before the route is moved away below.
        for (const Step& step : route) used.insert(step.Node);
        routes.push_back(std::move(route));
    }
    return routes;
}

}  // namespace kartolo
