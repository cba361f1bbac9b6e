// The activity model on small hand-made networks.

#include <gtest/gtest.h>

#include <string>

#include "CommFixture.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"

namespace kartolo {
namespace {

using test::CommFixture;
using namespace CommNodeFlag;

// "A" active, "L" reached by link, "R" reached along, "." inactive; one
// letter group per node, e.g. "A AR AL".
std::string Activity(const TMapComm* object)
{
    // The marks come in a fixed order, A or ".", then R, then L, so a node reached both ways reads
    // "ARL". An object without nodes gives an empty string.
    std::string text;
    for (int k = 0; k < object->NodesCount(); ++k) {
        const TMapCommNode* node = object->Node(k);
        if (k) text += ' ';
        text += node->Has(Active) ? "A" : ".";
        if (node->Has(ReachedAlong)) text += 'R';
        if (node->Has(ReachedByLink)) text += 'L';
    }
    return text;
}

// Sets just the flag and the two colours; nothing spreads until the test calls BuildModel. The
// default colours differ, so a test can tell which of the two arrived.
void MakeSource(TMapCommNode* node, int32_t active = 0x0000FF, int32_t passive = 0x000010)
{
    node->SetFlag(Source, true);
    node->SetActiveColor(active);
    node->SetPassiveColor(passive);
}

TEST(CommModel, SourcesSpreadAlongObjectsAndOverPlainLinksOfTheirLevel)
{
    CommFixture f;
    // The source is the middle node, so the spread has to run both ways from it. Object a ends at
    // (20, 0) where b begins, and b ends at (30, 0) where the object on level 1 begins.
    TMapComm* a = f.Line(0, {{0, 0}, {10, 0}, {20, 0}});
    TMapComm* b = f.Line(0, {{20, 0}, {30, 0}});
    TMapComm* other = f.Line(1, {{30, 0}, {40, 0}});
    MakeSource(a->Node(1));
    f.levels->BuildModel();
    EXPECT_EQ(Activity(a), "AR A AR");
    EXPECT_EQ(Activity(b), "AL AR");
    // A plain link into another level carries nothing.
    EXPECT_EQ(Activity(other), ". .");
    EXPECT_EQ(b->Node(1)->ActiveColor(), 0x0000FF);
    EXPECT_EQ(b->Node(1)->PassiveColor(), 0x000010);
    EXPECT_EQ(other->Node(0)->ActiveColor(), 0xFFFFFF);

    // The second build must also take away what the first one set: with the source gone, no node
    // may keep its old marks.
    a->Node(1)->SetFlag(Source, false);
    f.levels->BuildModel();
    EXPECT_EQ(Activity(a), ". . .");
    EXPECT_EQ(Activity(b), ". .");
}

TEST(CommModel, NodesThatDoNotConductStopTheSpreadAlongTheirObject)
{
    CommFixture f;
    TMapComm* feeder = f.Line(0, {{0, 0}, {10, 0}});
    TMapComm* line = f.Line(0, {{10, 0}, {20, 0}, {30, 0}});
    MakeSource(feeder->Node(0));
    // Node 0 meets the feeder's end at (10, 0). It is still reached by that link when it does not
    // conduct, but passes nothing on along its own object.
    line->Node(0)->SetFlag(Conducts, false);
    f.levels->BuildModel();
    EXPECT_EQ(Activity(line), "AL . .");
    line->Node(0)->SetFlag(Conducts, true);
    // Now the far node does not conduct. It is not even activated itself, since it could be
    // reached along the object alone.
    line->Node(2)->SetFlag(Conducts, false);
    f.levels->BuildModel();
    EXPECT_EQ(Activity(line), "AL AR .");
}

struct ConditionCase {
    const char* name;
    bool guardHasSource;
    // The line under test is on level 1, so 0 puts the guard below it and 2 above it.
    int guardLevel;
    const char* line;
    const char* fed;
};

TEST(CommModel, ConditionLinksBlockOnlyTheSpreadAlongTheObject)
{
    const ConditionCase cases[] = {
        {"inactive guard below", false, 0, "A . .", "AL"},
        {"active guard below", true, 0, "A AR AR", "AL"},
        {"inactive guard above is ignored", false, 2, "A AR AR", "AL"},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommFixture f;
        f.Level(2);
        TMapComm* guard = f.Line(c.guardLevel, {{0, 100}, {10, 100}});
        if (c.guardHasSource) MakeSource(guard->Node(0));
        TMapComm* line = f.Line(1, {{0, 0}, {10, 0}, {20, 0}});
        TMapComm* fed = f.Line(1, {{50, 50}});
        MakeSource(line->Node(0));
        line->Node(0)->AddLink({c.guardLevel, 0, 0, LinkCondition});
        // {1, 1, 0} names level, object and node: the single node of fed, whose point (50, 50)
        // touches nothing else. Its "AL" in the three cases shows that a blocked node still feeds
        // over its links.
        line->Node(0)->AddLink({1, 1, 0, LinkFeed});
        f.levels->BuildModel();
        EXPECT_EQ(Activity(line), c.line);
        EXPECT_EQ(Activity(fed), c.fed);
    }
}

TEST(CommModel, FeedLinksReachTheSameAndHigherLevelsOnly)
{
    CommFixture f;
    TMapComm* below = f.Line(0, {{0, 100}, {10, 100}});
    TMapComm* source = f.Line(1, {{0, 0}});
    TMapComm* above = f.Line(2, {{0, 200}, {10, 200}});
    MakeSource(source->Node(0));
    // The link down to level 0 carries nothing. The next one lands on node 1 of the object on
    // level 2, which becomes "AL", and from there the activity runs back along the object to node
    // 0, "AR".
    source->Node(0)->AddLink({0, 0, 0, LinkFeed});
    source->Node(0)->AddLink({2, 0, 1, LinkFeed});
    // Links to nothing are passed over, whatever their kind.
    for (int32_t kind : {LinkPlain, LinkCondition, LinkFeed}) source->Node(0)->AddLink({1, 7, 0, kind});
    f.levels->BuildModel();
    EXPECT_EQ(Activity(below), ". .");
    EXPECT_EQ(Activity(above), "AR AL");
}

TEST(CommModel, OneSidedObjectReachedAtItsThirdNodeActivatesFromThereOn)
{
    for (bool oneSided : {true, false}) {
        SCOPED_TRACE(oneSided);
        CommFixture f;
        TMapComm* feeder = f.Line(0, {{0, 0}, {20, 0}});
        TMapComm* object = f.Line(0, {});
        object->SetOneSided(oneSided);
        // The factor is 0 for x = 20 and 1 otherwise, so the third node is (20, 0) and the others
        // have y = 50. That node alone lies on the feeder's end, so the object is entered in its
        // middle; a one-sided object then spreads towards higher indices alone.
        for (int32_t x : {100, 110, 20, 130, 140}) object->AddNode(x, 50 * (x != 20));
        MakeSource(feeder->Node(0));
        f.levels->BuildModel();
        EXPECT_EQ(Activity(object), oneSided ? ". . AL AR AR" : "AR AR AL AR AR");
    }
}

TEST(CommModel, BoundMapObjectsTakeTheColourFormulas)
{
    CommFixture f;
    TMapObjects* layer = f.page->Layer(f.page->AddLayer());
    for (int i = 0; i < 4; ++i) layer->Item(layer->Add(i == 3 ? ObjectSymbolRef : ObjectPolyline))->SetColor(0x777777);
    TMapComm* line = f.Line(0, {{0, 0}, {10, 0}});
    TMapComm* idle = f.Line(0, {{100, 0}, {110, 0}, {120, 0}});
    MakeSource(line->Node(0), 0x0000FF, 0x000010);
    line->Node(0)->SetBinding(0, 2);
    line->Node(1)->SetFlag(Bound, true);
    line->Node(1)->SetBinding(0, 0);
    idle->Node(0)->SetFlag(Bound, true);
    idle->Node(0)->SetBinding(0, 1);
    // Nothing reaches the idle line, so its nodes give their passive colours to their map objects.
    idle->Node(0)->SetPassiveColor(0x00ABCDEF);
    idle->Node(1)->SetFlag(Bound, true);
    idle->Node(1)->SetBinding(0, 3);
    idle->Node(1)->SetPassiveColor(0x7F00FF00);
    idle->Node(2)->SetFlag(Bound, true);
    idle->Node(2)->SetBinding(0, 7);  // names no object
    f.levels->BuildModel();
    EXPECT_EQ(layer->Item(0)->Color(), 0x0000FF);
    EXPECT_EQ(layer->Item(1)->Color(), 0xABCDEF);
    // A symbol reference keeps its picture index in the top byte: 0xFF stays.
    EXPECT_EQ(uint32_t(layer->Item(3)->Color()), 0xFF00FF00u);
    // A source keeps its own map object as it is.
    EXPECT_EQ(layer->Item(2)->Color(), 0x777777);

    // Never reached, default passive colour: all 32 bits become 0.
    idle->Node(1)->SetPassiveColor(0);
    layer->Item(1)->SetColor(0x777777);
    idle->Node(0)->SetPassiveColor(0);
    f.levels->BuildModel();
    EXPECT_EQ(layer->Item(1)->Color(), 0);
}

TEST(CommModel, TheLastSourceToReachANodeLeavesItsColours)
{
    CommFixture f;
    TMapComm* first = f.Line(0, {{0, 0}, {10, 0}});
    TMapComm* second = f.Line(0, {{20, 0}, {10, 0}});
    TMapComm* shared = f.Line(0, {{10, 0}, {10, 10}});
    // Both lines end at (10, 0), where shared begins, so both sources reach it. The colours of
    // second, which was made later, remain there, while first's own source node keeps its
    // 0x000001.
    MakeSource(first->Node(0), 0x000001, 0x000002);
    MakeSource(second->Node(0), 0x000003, 0x000004);
    f.levels->BuildModel();
    EXPECT_EQ(shared->Node(1)->ActiveColor(), 0x000003);
    EXPECT_EQ(shared->Node(1)->PassiveColor(), 0x000004);
    EXPECT_EQ(first->Node(0)->ActiveColor(), 0x000001);
}

}  // namespace
}  // namespace kartolo
