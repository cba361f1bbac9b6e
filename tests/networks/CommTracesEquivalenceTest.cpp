// The route search against the plain-list search it replaced, kept here as
// the reference: on many small random networks both must give the same
// routes, with the same figures, in the same list order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CommFixture.h"
#include "base/SafeMath.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommTraces.h"

namespace kartolo {
namespace {

using test::CommFixture;

// The reference search: one vector scanned linearly on every insertion.
class ReferenceSearch {
public:
    // Besides its nodes a route carries the smallest distance to the end that GivesUp has measured
    // so far (distance), how far from the end its next node may lie (limit), and the number of
    // links it has taken (transitions). lengthSum is the running length before rounding.
    struct Route {
        std::vector<TMapCommNode*> nodes;
        int32_t limit = 0, percent = 0, distance = 0, startDistance = 0, length = 0, transitions = 0;
        float lengthSum = 0, progress = 1.0f;
        bool complete = false;
    };

    ReferenceSearch(TMapCommLevels* levels, TMapCommNode* start, TMapCommNode* end, int32_t percent,
                    int32_t algorithm, int32_t depth)
        : m_levels(levels), m_end(end), m_percent(percent), m_algorithm(algorithm), m_depth(depth),
          m_startDistance(Distance(start, end)), m_initialLimit(PercentOf(m_startDistance, percent))
    {
    }

    // Starts with the route of the start node alone and one route per usable link, then expands
    // from the front. The list is not cleared, so a second run works over the routes of the first.
    // Depth is tested between expansions, so a single Expand may carry the list past it.
    void Run(TMapCommNode* start, int32_t wanted)
    {
        Branch(start, MakeRoute(nullptr, start, 0));
        int current = 0;
        int32_t found = 0;
        while (current < int(m_routes.size()) && found < wanted && int(m_routes.size()) < m_depth)
            Expand(current, found);
    }

    std::vector<Route> m_routes;

private:
    static int32_t Distance(const TMapCommNode* a, const TMapCommNode* b)
    {
        const double dx = double(b->X()) - a->X(), dy = double(b->Y()) - a->Y();
        return TruncToInt32(std::round(std::sqrt(dx * dx + dy * dy)));
    }
    // The product is formed in 64 bits, and the division cuts off the fraction: 45 at 150 percent
    // gives 6750 / 100 = 67.
    static int32_t PercentOf(int32_t value, int32_t percent) { return ClampToInt32(int64_t(value) * percent / 100); }
    // Lower keys come first. With 4 transitions, distance 50 and limit 100, q is 0.5, its fourth
    // power 0.0625, and 40 * 0.0625 = 2.5 rounds to 3. A key of 0 becomes 1, so a route without
    // transitions ties with one that rounds to 1.
    static int32_t WeightedKey(const Route& r)
    {
        const int32_t divisor = r.limit == 0 ? 1 : r.limit;
        const float q = float(double(r.distance) / divisor);
        const int32_t key = TruncToInt32(std::round(10.0 * r.transitions * std::pow(double(q), 4)));
        return key == 0 ? 1 : key;
    }
    // The sum goes back to float after each step, and the figures are later compared for equality,
    // so the casts matter. Progress is the distance gained per length travelled: from 100 down to
    // 40 over a length of 80 gives 0.75. It reads r.distance, so GivesUp has to update that before
    // the node is appended.
    static void Append(Route& r, TMapCommNode* node)
    {
        if (!r.nodes.empty()) {
            const TMapCommNode* last = r.nodes.back();
            const double dx = double(node->X()) - last->X(), dy = double(node->Y()) - last->Y();
            r.lengthSum = float(double(r.lengthSum) + std::sqrt(dx * dx + dy * dy));
        }
        r.nodes.push_back(node);
        r.length = TruncToInt32(std::round(double(r.lengthSum)));
        r.progress = r.length == 0 ? 1.0f : float((double(r.startDistance) - r.distance) / double(float(r.length)));
    }
    // Compares coordinates, so another object's node at the same point also ends a route.
    bool AtEnd(const TMapCommNode* n) const { return n->X() == m_end->X() && n->Y() == m_end->Y(); }

    void Expand(int& current, int32_t& found)
    {
        // A copy, because the calls below insert into and erase from the vector, which would leave
        // a reference dangling.
        const Route route = m_routes[size_t(current)];
        const TMapCommNode* last = route.nodes.back();
        if (AtEnd(last)) {
            ++current;
            return;
        }
        TMapComm* object = last->Owner();
        const int k = object ? object->IndexOfNode(last) : -1;
        if (k < 0) {
            // The next route slides into this place, so current stays as it is.
            RemoveRoute(current);
            return;
        }
        // On a two-sided object the route splits in two. The copy for the way back must be made
        // before the forward walk, which extends the original in place, and it goes behind the
        // original so that current keeps its meaning. As that walk inserts, removes and moves
        // routes, m_tracked follows the copy's index.
        m_tracked = !object->OneSided() && k > 0 ? MakeRoute(&route, nullptr, current + 1) : -1;
        Walk(object, current, k + 1, +1, current, found);
        const int backward = m_tracked;
        m_tracked = -1;
        if (backward >= 0) Walk(object, backward, k - 1, -1, current, found);
    }

    // Extends one route node by node until it gives up, arrives or runs off the object. index
    // stays right meanwhile, because Branch inserts behind it. A route that runs off is removed;
    // what goes on from it are the branches made at the linked nodes on its way.
    void Walk(TMapComm* object, int index, int from, int step, int& current, int32_t& found)
    {
        for (int k = from; k >= 0 && k < object->NodesCount(); k += step) {
            TMapCommNode* node = object->Node(k);
            if (GivesUp(m_routes[size_t(index)], node)) {
                RemoveRoute(index);
                return;
            }
            Append(m_routes[size_t(index)], node);
            if (AtEnd(node)) {
                // An arriving route is kept if it stands first or is no longer than the route at
                // the front, finished or not. It then moves to the front, and current goes up by
                // one to stay on the next route still to be expanded.
                if (index == 0 || m_routes[0].length >= m_routes[size_t(index)].length) {
                    m_routes[size_t(index)].complete = true;
                    MoveToFront(index);
                    ++found;
                    ++current;
                } else {
                    RemoveRoute(index);
                }
                return;
            }
            if (node->LinksCount() > 0) Branch(node, index);
        }
        RemoveRoute(index);
    }

    // Makes one new route per link whose target exists and is not yet on the route, and places it
    // behind the parent. The target is not put through GivesUp, so the limit is not looked at
    // here. The route is copied because inserting may move the vector's contents.
    void Branch(const TMapCommNode* node, int index)
    {
        const Route route = m_routes[size_t(index)];
        for (const TMapCommLink& link : node->Links()) {
            TMapCommNode* target = m_levels->LinkTarget(link);
            if (target && std::find(route.nodes.begin(), route.nodes.end(), target) == route.nodes.end())
                MakeRoute(&route, target, index + 1);
        }
    }

    // Without a parent this is a fresh route with the initial limit; with a parent but no node it
    // is a plain copy, used for the way back. A parent and a node together mean a link was taken,
    // which counts as a transition.
    int MakeRoute(const Route* parent, TMapCommNode* node, int from)
    {
        Route r;
        if (parent) {
            r = *parent;
            r.complete = false;
        } else {
            r.startDistance = r.distance = m_startDistance;
            r.limit = m_initialLimit;
            r.percent = m_percent;
        }
        if (node) {
            Append(r, node);
            if (parent) ++r.transitions;
        }
        return InsertRoute(std::move(r), from);
    }

    // Scans forward from the given place and stops at the first route that does not precede the
    // new one, so a newcomer lands before its equals. By fewest transitions, a route with 2
    // transitions and distance 25 among (1, 30), (2, 10), (2, 40) goes in before (2, 40). An
    // unknown order puts it right at from.
    int InsertRoute(Route r, int from)
    {
        int i = std::clamp(from, 0, int(m_routes.size()));
        auto skip = [&](auto before) {
            while (i < int(m_routes.size()) && before(m_routes[size_t(i)])) ++i;
        };
        switch (m_algorithm) {
        case TraceFewestTransitions:
            skip([&](const Route& e) { return e.transitions < r.transitions; });
            skip([&](const Route& e) { return e.transitions == r.transitions && e.distance < r.distance; });
            break;
        case TraceNearest: skip([&](const Route& e) { return e.distance < r.distance; }); break;
        case TraceWeighted: {
            const int32_t key = WeightedKey(r);
            skip([&](const Route& e) { return WeightedKey(e) < key; });
            skip([&](const Route& e) { return WeightedKey(e) == key && e.distance < r.distance; });
            break;
        }
        case TraceProgress: skip([&](const Route& e) { return e.progress > r.progress; }); break;
        default: break;
        }
        m_routes.insert(m_routes.begin() + i, std::move(r));
        if (m_tracked >= i) ++m_tracked;
        return i;
    }

    // Refuses a point the route has already visited and a node beyond the limit. A node that comes
    // nearer also tightens the limit: at 150 percent a distance of 100 allows 150; a node at 80
    // makes it 120, and a later one at 130 then ends the route.
    bool GivesUp(Route& r, const TMapCommNode* node) const
    {
        for (const TMapCommNode* n : r.nodes)
            if (n->X() == node->X() && n->Y() == node->Y()) return true;
        const int32_t d = Distance(node, m_end);
        if (d > r.limit) return true;
        if (d < r.distance) {
            r.limit = PercentOf(d, r.percent);
            r.distance = d;
        }
        return false;
    }

    void RemoveRoute(int index)
    {
        m_routes.erase(m_routes.begin() + index);
        // Routes behind the erased one move up by one; if the tracked route itself goes, -1 says
        // there is none.
        if (m_tracked > index) --m_tracked;
        else if (m_tracked == index) m_tracked = -1;
    }

    void MoveToFront(int index)
    {
        std::rotate(m_routes.begin(), m_routes.begin() + index, m_routes.begin() + index + 1);
        if (m_tracked == index) m_tracked = 0;
        else if (m_tracked >= 0 && m_tracked < index) ++m_tracked;
    }

    TMapCommLevels* m_levels;
    TMapCommNode* m_end;
    // Initialised in this order, so m_startDistance is ready when m_initialLimit is worked out
    // from it.
    int32_t m_percent, m_algorithm, m_depth, m_startDistance, m_initialLimit;
    int m_tracked = -1;
};

// Lines over a small lattice, so that many nodes share points (and are
// joined there), some one-sided, plus a few extra links of every kind,
// some leading nowhere.
void RandomNetwork(CommFixture& f, std::mt19937& random)
{
    const int levels = 1 + int(random() % 2), lattice = 3 + int(random() % 4);
    const int objects = 2 + int(random() % 14);
    for (int o = 0; o < objects; ++o) {
        TMapComms* level = f.Level(int(random() % levels));
        TMapComm* object = level->CommObject(level->Add());
        object->SetOneSided(random() % 4 == 0);
        const int nodes = 2 + int(random() % 6);
        for (int k = 0; k < nodes; ++k)
            object->AddNode(int32_t(random() % lattice) * 10, int32_t(random() % lattice) * 10 + int32_t(random() % 3));
    }
    const int extra = int(random() % 6);
    for (int i = 0; i < extra; ++i) {
        TMapComms* level = f.levels->Layer(int(random() % f.levels->Count()));
        // An empty level has no object to pick, and a remainder by 0 is undefined.
        if (level->Count() == 0) continue;
        TMapComm* object = level->CommObject(int(random() % level->Count()));
        TMapCommNode* node = object->Node(int(random() % object->NodesCount()));
        node->AddLink({int32_t(random() % 3), int32_t(random() % 8), int32_t(random() % 8), int32_t(random() % 3)});
    }
}

// A street grid whose streets miss some crossings: long open lists.
void RandomGrid(CommFixture& f, std::mt19937& random, int n)
{
    // The first pass lays n streets along y, the second n along x, over the same points, so two
    // crossing streets are joined where neither leaves the crossing out.
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
        for (int line = 0; line < n; ++line) {
            TMapComm* object = f.Line(0, {});
            object->SetOneSided(random() % 8 == 0);
            for (int k = 0; k < n; ++k)
                if (random() % 5 != 0) object->AddNode((horizontal ? k : line) * 10, (horizontal ? line : k) * 10);
        }
    }
}

std::vector<TMapCommNode*> AllNodes(TMapCommLevels* levels)
{
    std::vector<TMapCommNode*> nodes;
    for (int l = 0; l < levels->Count(); ++l)
        for (int o = 0; o < levels->Layer(l)->Count(); ++o)
            for (int k = 0; k < levels->Layer(l)->CommObject(o)->NodesCount(); ++k)
                nodes.push_back(levels->Layer(l)->CommObject(o)->Node(k));
    return nodes;
}

// A failed ASSERT leaves just this function, so the caller has to look at HasFatalFailure to stop.
void ExpectSameRoutes(const ReferenceSearch& reference, const TMapCommTraces& search)
{
    ASSERT_EQ(search.Count(), int(reference.m_routes.size()));
    for (int i = 0; i < search.Count(); ++i) {
        SCOPED_TRACE(i);
        const ReferenceSearch::Route& r = reference.m_routes[size_t(i)];
        const TMapNodesList& s = *search.Route(i);
        ASSERT_EQ(std::vector<TMapCommNode*>(s.Nodes().begin(), s.Nodes().end()), r.nodes);
        EXPECT_EQ(s.Complete(), r.complete);
        EXPECT_EQ(s.Length(), r.length);
        EXPECT_EQ(s.Distance(), r.distance);
        EXPECT_EQ(s.Limit(), r.limit);
        EXPECT_EQ(s.Transitions(), r.transitions);
        EXPECT_EQ(s.Progress(), r.progress);
    }
}

TEST(CommTracesEquivalence, EveryOrderGivesThePlainListsRoutes)
{
    std::mt19937 random(20);
    for (int run = 0; run < 400; ++run) {
        SCOPED_TRACE(run);
        CommFixture f;
        const bool grid = run % 4 == 0;
        if (grid) RandomGrid(f, random, 4 + int(random() % 4));
        else RandomNetwork(f, random);
        const std::vector<TMapCommNode*> nodes = AllNodes(f.levels);
        if (nodes.empty()) continue;
        // Orders 0 and 6 are unknown: they keep the order routes are made in.
        const int32_t orders[] = {0, TraceFewestTransitions, TraceNearest, TraceWeighted, TraceProgress, 6};
        const int32_t algorithm = orders[random() % 6];
        const int32_t percent = 100 + int32_t(random() % 201);
        const int32_t depth = random() % 8 == 0 ? 1 + int32_t(random() % 4) : 1 + int32_t(random() % (grid ? 1500 : 400));
        TMapCommNode* end = nodes[random() % nodes.size()];
        Ref<TMapCommTraces> slot;
        ReferenceSearch* reference = nullptr;
        // Built with stand-by arguments because the class has no default constructor; it is
        // replaced before use, while the slot is empty.
        ReferenceSearch storage(f.levels, nodes[0], end, percent, algorithm, depth);
        // A second search into the same slot starts from another node over
        // the routes the first one left.
        for (int pass = 0; pass < 2; ++pass) {
            TMapCommNode* start = nodes[random() % nodes.size()];
            const int32_t wanted = 1 + int32_t(random() % 5);
            // True in the first pass. In the second the reference goes on with its old list and
            // with the start distance and limit of the first start.
            if (!slot) {
                storage = ReferenceSearch(f.levels, start, end, percent, algorithm, depth);
                reference = &storage;
            }
            TMapCommTraces::Search(f.page, slot, start, end, percent, algorithm, depth, wanted);
            // Equal ends must add no routes, so the reference is left as it is.
            if (start != end) reference->Run(start, wanted);
            ExpectSameRoutes(*reference, *slot);
            if (HasFatalFailure()) return;
        }
    }
}

// Whether every step of the route is one the searches may take: to the next
// node of the object (or the previous one on a two-sided object) or over a link.
bool StepsAreLegal(const TMapCommLevels& levels, const TMapNodesList& route)
{
    for (int i = 1; i < route.Count(); ++i) {
        const TMapCommNode* from = route.Node(i - 1);
        const TMapCommNode* to = route.Node(i);
        const TMapComm* object = from->Owner();
        const int k = object->IndexOfNode(from);
        const bool along = to == object->Node(k + 1) || (!object->OneSided() && to == object->Node(k - 1));
        const bool linked = std::any_of(from->Links().begin(), from->Links().end(),
                                        [&](const TMapCommLink& l) { return levels.LinkTarget(l) == to; });
        if (!along && !linked) return false;
    }
    return true;
}

// The shortest search keeps to the same steps and is never longer than a
// route any order finds.
TEST(CommTracesEquivalence, TheShortestIsNeverLongerThanWhatTheOrdersFind)
{
    std::mt19937 random(12);
    int compared = 0;
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        CommFixture f;
        RandomNetwork(f, random);
        const std::vector<TMapCommNode*> nodes = AllNodes(f.levels);
        TMapCommNode* start = nodes[random() % nodes.size()];
        TMapCommNode* end = nodes[random() % nodes.size()];
        if (start == end) continue;
        Ref<TMapCommTraces> shortest;
        TMapCommTraces::Search(f.page, shortest, start, end, 300, TraceShortest, 5000, 3);
        for (int i = 0; i < shortest->Count(); ++i) {
            const TMapNodesList& route = *shortest->Route(i);
            EXPECT_TRUE(route.Complete());
            EXPECT_EQ(route.Node(0), start);
            EXPECT_TRUE(route.Last()->X() == end->X() && route.Last()->Y() == end->Y());
            EXPECT_TRUE(StepsAreLegal(*f.levels, route));
            if (i > 0) {
                EXPECT_LE(shortest->Route(i - 1)->Length(), route.Length());
            }
        }
        // Counting up from one order to the next relies on their constants being consecutive. The
        // inner loop stops at the first unfinished route, as finished ones stand at the front.
        for (int32_t algorithm = TraceFewestTransitions; algorithm <= TraceProgress; ++algorithm) {
            Ref<TMapCommTraces> ordered;
            TMapCommTraces::Search(f.page, ordered, start, end, 300, algorithm, 400, 5);
            for (int i = 0; i < ordered->Count() && ordered->Route(i)->Complete(); ++i) {
                ASSERT_GT(shortest->Count(), 0);
                // Lengths are rounded sums: an equally long way may round one higher.
                EXPECT_LE(shortest->Route(0)->Length(), ordered->Route(i)->Length() + 1);
                ++compared;
            }
        }
    }
    // Keeps the test from passing with hardly anything compared, as it would if few of the chosen
    // nodes were connected.
    EXPECT_GT(compared, 100);
}

// Lists of many thousand routes, deep enough for every level of the list's
// tree to split and merge.
TEST(CommTracesEquivalence, LongListsKeepTheirOrder)
{
    std::mt19937 random(21);
    for (int32_t algorithm = TraceFewestTransitions; algorithm <= TraceProgress; ++algorithm) {
        SCOPED_TRACE(algorithm);
        CommFixture f;
        RandomGrid(f, random, 30);
        const std::vector<TMapCommNode*> nodes = AllNodes(f.levels);
        // Far apart along the diagonal, where the search fills its depth.
        auto near = [&](int32_t x, int32_t y) {
            // A crossing may be missing from both its streets, so the node closest to the wanted
            // point is taken.
            return *std::min_element(nodes.begin(), nodes.end(), [&](const TMapCommNode* a, const TMapCommNode* b) {
                return std::hypot(a->X() - x, a->Y() - y) < std::hypot(b->X() - x, b->Y() - y);
            });
        };
        TMapCommNode* start = near(20, 30);
        TMapCommNode* end = near(220, 230);
        ReferenceSearch reference(f.levels, start, end, 300, algorithm, 6000);
        Ref<TMapCommTraces> slot;
        TMapCommTraces::Search(f.page, slot, start, end, 300, algorithm, 6000, 5);
        reference.Run(start, 5);
        // The nearest orders find their routes before the list grows long.
        if (algorithm == TraceFewestTransitions || algorithm == TraceProgress) {
            EXPECT_GT(slot->Count(), 2048);
        }
        ExpectSameRoutes(reference, *slot);
    }
}

}  // namespace
}  // namespace kartolo
