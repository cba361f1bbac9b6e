// The route search on small hand-made networks.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CommFixture.h"
#include "networks/MapCommTraces.h"
#include "networks/MapTraceControl.h"

namespace kartolo {
namespace {

using test::CommFixture;

std::string Points(const TMapNodesList* route)
{
    std::string text;
    for (const TMapCommNode* node : route->Nodes()) {
        if (!text.empty()) text += ' ';
        text += std::to_string(node->X());
        text += ',';
        text += std::to_string(node->Y());
    }
    return text;
}

// From (0,0) to (100,0): over P with one transition and length 100, or over
// a detour Q and then E with two transitions and length 137 that comes
// nearer to the end point sooner but makes less progress per unit.
struct TwoWays : CommFixture {
    TMapComm* m = Line(0, {{0, 0}, {10, 0}});
    TMapComm* p = Line(0, {{10, 0}, {60, 0}, {100, 0}});
    TMapComm* q = Line(0, {{10, 0}, {10, -30}, {40, -30}});
    TMapComm* e = Line(0, {{40, -30}, {100, 0}});
    Ref<TMapCommTraces> slot;

    void Search(int32_t algorithm, int32_t wanted, int32_t depth = 5000, TMapCommNode* from = nullptr,
                TMapCommNode* to = nullptr)
    {
        TMapCommTraces::Search(page, slot, from ? from : m->Node(0), to ? to : e->Node(1), 300, algorithm, depth,
                               wanted);
    }
};

const char* const ViaP = "0,0 10,0 10,0 60,0 100,0";
const char* const ViaQ = "0,0 10,0 10,0 10,-30 40,-30 40,-30 100,0";

struct OrderCase {
    int32_t algorithm;
    const char* route;
    int32_t transitions, length;
};

TEST(CommTraces, EachOrderFindsItsFirstRoute)
{
    const OrderCase cases[] = {
        {TraceFewestTransitions, ViaP, 1, 100},
        // Equal distances: the route made later goes first, so Q is walked first.
        {TraceNearest, ViaQ, 2, 137},
        {TraceWeighted, ViaQ, 2, 137},
        {TraceProgress, ViaP, 1, 100},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.algorithm);
        TwoWays f;
        f.Search(c.algorithm, 1);
        ASSERT_TRUE(f.slot);
        EXPECT_EQ(f.slot->StartDistance(), 100);
        EXPECT_EQ(f.slot->InitialLimit(), 300);
        ASSERT_GE(f.slot->Count(), 1);
        const TMapNodesList* route = f.slot->Route(0);
        EXPECT_TRUE(route->Complete());
        EXPECT_EQ(Points(route), c.route);
        EXPECT_EQ(route->Transitions(), c.transitions);
        EXPECT_EQ(route->Length(), c.length);
        EXPECT_EQ(route->Distance(), 0);
        EXPECT_EQ(route->Limit(), 0);
        EXPECT_FLOAT_EQ(route->Progress(), 100.0f / float(c.length));
        EXPECT_EQ(route->EndNode(), f.e->Node(1));
    }
}

TEST(CommTraces, ALongerFinishedRouteThanTheHeadIsDropped)
{
    TwoWays first;
    first.Search(TraceFewestTransitions, 2);
    ASSERT_EQ(first.slot->Count(), 1);
    EXPECT_EQ(Points(first.slot->Route(0)), ViaP);

    TwoWays second;
    second.Search(TraceNearest, 2);
    ASSERT_EQ(second.slot->Count(), 2);
    EXPECT_EQ(Points(second.slot->Route(0)), ViaP);
    EXPECT_TRUE(second.slot->Route(0)->Complete());
    EXPECT_EQ(Points(second.slot->Route(1)), ViaQ);
    EXPECT_TRUE(second.slot->Route(1)->Complete());
}

TEST(CommTraces, ASearchInTheSlotKeepsItsRoutesAndSearchesAgain)
{
    TwoWays f;
    f.Search(TraceNearest, 1);
    TMapCommTraces* search = f.slot.Get();
    ASSERT_EQ(Points(search->Route(0)), ViaQ);
    f.Search(TraceFewestTransitions, 1, 1);
    ASSERT_EQ(f.slot.Get(), search);
    EXPECT_EQ(search->Algorithm(), TraceNearest);
    EXPECT_EQ(search->Depth(), 5000);
    ASSERT_EQ(search->Count(), 3);
    EXPECT_EQ(Points(search->Route(0)), ViaP);
    EXPECT_TRUE(search->Route(0)->Complete());
    EXPECT_EQ(Points(search->Route(1)), ViaQ);
    EXPECT_EQ(Points(search->Route(2)), "0,0");
}

TEST(CommTraces, DepthBoundsTheOpenList)
{
    TwoWays f;
    f.Search(TraceProgress, 1, 1);
    ASSERT_EQ(f.slot->Count(), 1);
    EXPECT_FALSE(f.slot->Route(0)->Complete());
    EXPECT_EQ(Points(f.slot->Route(0)), "0,0");
}

TEST(CommTraces, NoSearchBetweenOneNodeOrOnePoint)
{
    for (int32_t algorithm = 1; algorithm <= 4; ++algorithm) {
        SCOPED_TRACE(algorithm);
        TwoWays f;
        f.Search(algorithm, 1, 5000, f.m->Node(1), f.m->Node(1));
        ASSERT_TRUE(f.slot);
        EXPECT_EQ(f.slot->Count(), 0);
        // Start and end at one point: the start route already lies there
        // and is passed over; a zero limit must not upset the weighted order.
        Ref<TMapCommTraces> other;
        TMapCommTraces::Search(f.page, other, f.m->Node(1), f.p->Node(0), 300, algorithm, 5000, 1);
        EXPECT_EQ(other->InitialLimit(), 0);
        for (int i = 0; i < other->Count(); ++i) EXPECT_FALSE(other->Route(i)->Complete());
    }
}

TEST(CommTraces, AOneSidedObjectIsWalkedTowardsItsLastNodeOnly)
{
    for (bool oneSided : {false, true}) {
        SCOPED_TRACE(oneSided);
        CommFixture f;
        TMapComm* line = f.Line(0, {{0, 0}, {50, 0}, {100, 0}});
        line->SetOneSided(oneSided);
        Ref<TMapCommTraces> slot;
        TMapCommTraces::Search(f.page, slot, line->Node(1), line->Node(0), 300, TraceProgress, 5000, 1);
        if (oneSided) {
            EXPECT_EQ(slot->Count(), 0);
        } else {
            ASSERT_EQ(slot->Count(), 1);
            EXPECT_EQ(Points(slot->Route(0)), "50,0 0,0");
            EXPECT_TRUE(slot->Route(0)->Complete());
        }
    }
}

TEST(CommTraces, AJumpOntoTheEndPointIsNeverComplete)
{
    CommFixture f;
    TMapComm* start = f.Line(0, {{0, 0}, {10, 0}});
    TMapComm* end = f.Line(0, {{50, 50}, {60, 60}});
    start->Node(0)->AddLink({0, 1, 0, LinkCondition});
    Ref<TMapCommTraces> slot;
    TMapCommTraces::Search(f.page, slot, start->Node(0), end->Node(0), 300, TraceProgress, 5000, 1);
    ASSERT_EQ(slot->Count(), 1);
    EXPECT_EQ(Points(slot->Route(0)), "0,0 50,50");
    EXPECT_EQ(slot->Route(0)->Transitions(), 1);
    EXPECT_FALSE(slot->Route(0)->Complete());
}

TEST(CommTraces, RoutesStrayingBeyondTheLimitAreGivenUp)
{
    CommFixture f;
    // The only way runs 400 units away from an end point 100 units off.
    TMapComm* line = f.Line(0, {{0, 0}, {0, 400}, {100, 400}, {100, 0}});
    Ref<TMapCommTraces> slot;
    TMapCommTraces::Search(f.page, slot, line->Node(0), line->Node(3), 300, TraceProgress, 5000, 1);
    EXPECT_EQ(slot->Count(), 0);
    Ref<TMapCommTraces> wider;
    TMapCommTraces::Search(f.page, wider, line->Node(0), line->Node(3), 500, TraceProgress, 5000, 1);
    ASSERT_EQ(wider->Count(), 1);
    EXPECT_EQ(wider->Route(0)->Length(), 900);
}

// Streets 100 apart, every crossing joined; node k of row r lies at (k, r).
struct StreetGrid : CommFixture {
    std::vector<TMapComm*> rows;

    explicit StreetGrid(int n)
    {
        for (int r = 0; r < n; ++r) {
            TMapComm* row = Line(0, {});
            for (int k = 0; k < n; ++k) row->AddNode(k * 100, r * 100);
            rows.push_back(row);
        }
        for (int c = 0; c < n; ++c) {
            TMapComm* column = Line(0, {});
            for (int k = 0; k < n; ++k) column->AddNode(c * 100, k * 100);
        }
    }
};

TEST(CommTraces, TheShortestSearchCrossesAGridTheOrdersCannot)
{
    StreetGrid f(26);
    TMapCommNode* start = f.rows[3]->Node(2);
    TMapCommNode* end = f.rows[23]->Node(22);
    Ref<TMapCommTraces> ordered;
    TMapCommTraces::Search(f.page, ordered, start, end, 300, TraceProgress, 5000, 1);
    EXPECT_FALSE(ordered->Count() > 0 && ordered->Route(0)->Complete());

    Ref<TMapCommTraces> shortest;
    TMapCommTraces::Search(f.page, shortest, start, end, 300, TraceShortest, 5000, 3);
    EXPECT_FALSE(shortest->Cancelled());
    ASSERT_EQ(shortest->Count(), 3);
    std::set<std::string> ways;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TMapNodesList* route = shortest->Route(i);
        EXPECT_TRUE(route->Complete());
        // Every staircase is as short as any other: 20 blocks each way.
        EXPECT_EQ(route->Length(), 4000);
        EXPECT_EQ(route->Node(0), start);
        EXPECT_EQ(route->Last()->X(), 2200);
        EXPECT_EQ(route->Last()->Y(), 2300);
        EXPECT_EQ(route->Distance(), 0);
        EXPECT_EQ(route->Limit(), 0);
        EXPECT_GE(route->Transitions(), 1);
        EXPECT_FLOAT_EQ(route->Progress(), float(shortest->StartDistance()) / 4000.0f);
        ways.insert(Points(route));
    }
    EXPECT_EQ(ways.size(), 3u);
}

TEST(CommTraces, TheShortestSearchFollowsTheSameRules)
{
    // Any link kind is followed, and a jump onto the end point completes.
    CommFixture jump;
    TMapComm* from = jump.Line(0, {{0, 0}, {10, 0}});
    TMapComm* to = jump.Line(0, {{50, 50}, {60, 60}});
    from->Node(0)->AddLink({0, 1, 0, LinkCondition});
    Ref<TMapCommTraces> slot;
    TMapCommTraces::Search(jump.page, slot, from->Node(0), to->Node(0), 300, TraceShortest, 5000, 1);
    ASSERT_EQ(slot->Count(), 1);
    EXPECT_EQ(Points(slot->Route(0)), "0,0 50,50");
    EXPECT_EQ(slot->Route(0)->Transitions(), 1);
    EXPECT_EQ(slot->Route(0)->Length(), 71);
    // A one-sided object only toward its last node.
    for (bool oneSided : {false, true}) {
        SCOPED_TRACE(oneSided);
        CommFixture f;
        TMapComm* line = f.Line(0, {{0, 0}, {50, 0}, {100, 0}});
        line->SetOneSided(oneSided);
        Ref<TMapCommTraces> s;
        TMapCommTraces::Search(f.page, s, line->Node(1), line->Node(0), 300, TraceShortest, 5000, 1);
        EXPECT_EQ(s->Count(), oneSided ? 0 : 1);
    }
    // A cancelled search finds nothing and says so.
    TMapTraceControl control;
    control.Cancel();
    StreetGrid grid(5);
    Ref<TMapCommTraces> cancelled;
    TMapCommTraces::Search(grid.page, cancelled, grid.rows[0]->Node(0), grid.rows[4]->Node(4), 300, TraceShortest,
                           5000, 1, &control);
    EXPECT_TRUE(cancelled->Cancelled());
    EXPECT_EQ(cancelled->Count(), 0);
}

// A chain of `n` diamonds, each two ways from one crossing to the next, and an
// end point just past the chain that nothing reaches: the search tries all
// 2^n ways through before it gives up.
struct Diamonds : CommFixture {
    TMapComm* first = nullptr;
    TMapComm* end = nullptr;

    explicit Diamonds(int n)
    {
        for (int i = 0; i < n; ++i) {
            const int32_t x = i * 100;
            TMapComm* upper = Line(0, {{x, 0}, {x + 50, -30}, {x + 100, 0}});
            Line(0, {{x, 0}, {x + 50, 30}, {x + 100, 0}});
            if (!first) first = upper;
        }
        end = Line(0, {{n * 100 + 50, 0}, {n * 100 + 60, 0}});
    }
};

TEST(CommTraces, ACancelledSearchStopsAndKeepsItsRoutes)
{
    Diamonds f(3);
    TMapTraceControl control;
    control.Cancel();
    Ref<TMapCommTraces> slot;
    TMapCommTraces::Search(f.page, slot, f.first->Node(0), f.end->Node(0), 300, TraceProgress, 5000, 1, &control);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->Cancelled());
    EXPECT_EQ(control.Expansions(), 0);
    // The start route and its branches are made before the first expansion.
    ASSERT_GE(slot->Count(), 1);
    EXPECT_EQ(slot->Route(0)->Count(), 1);
    // Searched again without the flag, the same slot runs to its end.
    TMapCommTraces::Search(f.page, slot, f.first->Node(0), f.end->Node(0), 300, TraceProgress, 5000, 1);
    EXPECT_FALSE(slot->Cancelled());
    EXPECT_EQ(slot->Count(), 0);
}

TEST(CommTraces, ASearchOnAnotherThreadIsCancelledFromThisOne)
{
    // 2^40 ways: without the flag this search would not end.
    Diamonds f(40);
    TMapTraceControl control;
    Ref<TMapCommTraces> slot;
    // Nearest first goes deep and keeps the open list short, so no depth ends it.
    std::thread search([&] {
        TMapCommTraces::Search(f.page, slot, f.first->Node(0), f.end->Node(0), 300, TraceNearest, 50000, 1,
                               &control);
    });
    while (control.Expansions() < 1000) std::this_thread::yield();
    control.Cancel();
    search.join();
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->Cancelled());
    EXPECT_EQ(control.Found(), 0);
    EXPECT_GT(slot->Count(), 0);
    for (int i = 0; i < slot->Count(); ++i) EXPECT_FALSE(slot->Route(i)->Complete());
}

}  // namespace
}  // namespace kartolo
