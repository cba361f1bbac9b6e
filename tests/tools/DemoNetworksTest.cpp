/*
 * Checks the networks of the generated demo map: how their objects are linked, which nodes become
 * active and how a route is found. One map file is written for the suite, and each test gets a
 * freshly opened document with pointers to its power and water levels. Tests that alter the
 * network change a state or a flag, rebuild the model and then look at the activity of named
 * nodes. The route test instead passes the file's path to the route command and parses its JSON
 * output.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "DemoTestSupport.h"
#include "JsonDump.h"
#include "demo/DemoCity.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommStatus.h"
#include "networks/MapCommTraces.h"

namespace kartolo {
namespace {

using test::FindComm;

class DemoNetworksTest : public ::testing::Test {
protected:
    // The file is written once since no test modifies it. Changes such as a valve's new status
    // stay in the test's own document and vanish with it.
    static void SetUpTestSuite() { s_path = test::MakeDemoFile("demo-networks.zcm"); }

    void SetUp() override
    {
        doc = test::OpenMap(s_path);
        // The level pointers are borrowed from the document, so doc must stay alive, and must not
        // be replaced, while a test uses them.
        levels = doc->Pages()->Page(0)->CommLevels();
        power = levels->FindByKey("POWER");
        water = levels->FindByKey("WATER");
        ASSERT_TRUE(power && water && levels->FindByKey("ROUTESINFO"));
    }

    // Whether node `node` of the object exists and is active.
    static bool Active(const TMapComm* object, int node)
    {
        // A null object or a missing node counts as inactive, which lets the result of FindComm be
        // passed in directly without a check at each call.
        return object && object->Node(node) && object->Node(node)->Has(CommNodeFlag::Active);
    }

    static std::string s_path;
    Ref<TMapDocument> doc;
    TMapCommLevels* levels = nullptr;
    TMapComms* power = nullptr;
    TMapComms* water = nullptr;
};
std::string DemoNetworksTest::s_path;

TEST_F(DemoNetworksTest, EveryNetworkFeatureIsPresent)
{
    int states = 0, conditions = 0, feeds = 0, oneSided = 0, bound = 0, unboundMarkers = 0, sources = 0;
    for (int l = 0; l < levels->Count(); ++l) {
        const TMapComms& level = *levels->Layer(l);
        for (int o = 0; o < level.Count(); ++o) {
            const TMapComm& object = *level.CommObject(o);
            // An object with fewer than two states has nothing to switch between. One that can
            // switch must have a state selected, so its index may not be negative.
            if (object.State()->Count() >= 2) {
                ++states;
                EXPECT_GE(object.State()->CurrentState(), 0) << object.TextID();
            }
            // Level 0 is the street graph, where one-sided objects are not what this test is
            // after, so only those of the other levels are counted.
            oneSided += object.OneSided() && l != 0;
            for (int k = 0; k < object.NodesCount(); ++k) {
                const TMapCommNode& node = *object.Node(k);
                sources += node.Has(CommNodeFlag::Source);
                if (node.Has(CommNodeFlag::Bound)) {
                    // A bound node with a negative layer index is a marker that points to no map
                    // object. With any other index the binding has to resolve to an object.
                    if (node.LayerIndex() < 0) ++unboundMarkers;
                    else {
                        EXPECT_TRUE(node.MapObject()) << object.TextID();
                        bound += node.MapObject() != nullptr;
                    }
                }
                for (const TMapCommLink& link : node.Links()) {
                    EXPECT_TRUE(levels->LinkTarget(link)) << object.TextID() << " node " << k;
                    // Conditions are counted when they point to a lower level and feeds when they
                    // point to a higher one. A link stored at both of its ends therefore adds one,
                    // not two, to its total.
                    if (link.LinkKind == LinkCondition) conditions += link.LinkLevel < l;
                    if (link.LinkKind == LinkFeed) feeds += link.LinkLevel > l;
                    // The street graph must stay apart, or routes would run through pipes.
                    if (l == 0 || link.LinkLevel == 0) {
                        // This fails in both directions: a street linked to a pipe level, and a
                        // pipe linked to level 0.
                        EXPECT_EQ(link.LinkLevel, l) << object.TextID();
                    }
                }
            }
        }
    }
    EXPECT_GE(states, 2);
    EXPECT_EQ(conditions, 1);
    EXPECT_EQ(feeds, 1);
    EXPECT_GE(oneSided, 1);
    EXPECT_GE(bound, 20);
    EXPECT_GE(unboundMarkers, 1);
    EXPECT_GE(sources, 2);
}

// As stored, and again after a fresh build: what the sources reach is
// active, a closed valve and a one-sided cable stop it, and every bound
// house shows its node's colour.
TEST_F(DemoNetworksTest, BuildModelActivatesWhatTheSourcesReach)
{
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass checks the activity saved in the file, the second what a rebuild works
        // out. Running the same checks twice shows that the stored state is already up to date.
        if (pass == 1) levels->BuildModel();
        const TMapComm* valve2 = FindComm(*water, "Задвижка №2");
        ASSERT_TRUE(valve2);
        EXPECT_TRUE(Active(FindComm(*water, "Магистраль ул. Ленина (запад)"), 1));
        EXPECT_TRUE(Active(valve2, 1));   // water stands at the closed valve
        EXPECT_FALSE(Active(valve2, 2));  // and goes no further
        EXPECT_FALSE(Active(FindComm(*water, "Магистраль ул. Ленина (восток)"), 1));
        const TMapComm* eastCable = FindComm(*power, "КЛ-0,4 кВ ул. Гагарина (восток)");
        ASSERT_TRUE(eastCable && eastCable->OneSided());
        // The current reaches this cable from its far end. Being one-sided, it is active from node
        // 1 to its last node but does not pass anything on to node 0.
        EXPECT_FALSE(Active(eastCable, 0));
        EXPECT_TRUE(Active(eastCable, 1));
        EXPECT_TRUE(Active(eastCable, eastCable->NodesCount() - 1));
        const TMapComm* upperZone = FindComm(*water, "Водовод верхней зоны");
        EXPECT_TRUE(Active(upperZone, 1));  // through the feed link from Ф-1
        for (int l = 0; l < levels->Count(); ++l)
            for (int o = 0; o < levels->Layer(l)->Count(); ++o) {
                const TMapComm& object = *levels->Layer(l)->CommObject(o);
                for (int k = 0; k < object.NodesCount(); ++k) {
                    const TMapCommNode& node = *object.Node(k);
                    // Markers are bound but have no map object, so there is no colour to compare
                    // for them.
                    if (!node.Has(CommNodeFlag::Bound) || !node.MapObject()) continue;
                    const int32_t expected = node.Has(CommNodeFlag::Active) ? node.ActiveColor() : node.PassiveColor();
                    EXPECT_EQ(node.MapObject()->Color(), expected) << object.TextID();
                }
            }
    }
}

TEST_F(DemoNetworksTest, OpeningTheClosedValveWatersTheEastEnd)
{
    TMapComm* valve2 = FindComm(*water, "Задвижка №2");
    TMapComm* east = FindComm(*water, "Магистраль ул. Ленина (восток)");
    ASSERT_TRUE(valve2 && east);
    // The mark is noted while the valve is still closed, because switching the state is expected
    // to change the symbol it is drawn with.
    const int closedMark = valve2->MarkIndex();
    valve2->SetStatus(0);
    levels->BuildModel();
    EXPECT_NE(valve2->MarkIndex(), closedMark);
    EXPECT_EQ(valve2->State()->CurrentState(), 0);
    // The last node is checked rather than the first, so water must have run through the whole
    // main.
    EXPECT_TRUE(Active(east, east->NodesCount() - 1));
}

// Without power the pump is blocked by its condition link and the booster
// is no longer fed: only the intake side of the water network stays wet.
TEST_F(DemoNetworksTest, WithoutPowerThePumpsStop)
{
    TMapComm* substation = FindComm(*power, "ТП-1 10/0,4 кВ");
    ASSERT_TRUE(substation);
    // Removing the source flag cuts the supply at its origin. The model is rebuilt next so that
    // activity follows from the sources that remain.
    substation->Node(1)->SetFlag(CommNodeFlag::Source, false);
    levels->BuildModel();
    const TMapComm* pump = FindComm(*water, "Насосная станция НС-1");
    EXPECT_TRUE(Active(FindComm(*water, "Водовод от водозабора"), 1));
    // Node 1 is the pump's intake and node 2 its outlet. The intake stays wet because the water
    // source still works, while the blocked pump passes nothing on.
    EXPECT_TRUE(Active(pump, 1));
    EXPECT_FALSE(Active(pump, 2));
    EXPECT_FALSE(Active(FindComm(*water, "Магистраль пр. Мира"), 1));
    EXPECT_FALSE(Active(FindComm(*water, "Водовод верхней зоны"), 1));
}

TEST_F(DemoNetworksTest, RouteJoinsTwoCrossingsOverTheBridge)
{
    int bestFirstLength = 0;
    // The order matters: the first algorithm records its length, and the second is then compared
    // with it.
    for (int32_t algorithm : {int32_t(TraceProgress), int32_t(TraceShortest)}) {
        SCOPED_TRACE(algorithm);
        zcmtool::RouteRequest request;
        request.mapPath = s_path;
        request.algorithm = algorithm;
        request.from = {demo::DemoRouteFrom().X, demo::DemoRouteFrom().Y};
        request.to = {demo::DemoRouteTo().X, demo::DemoRouteTo().Y};
        std::ostringstream out, err;
        ASSERT_EQ(zcmtool::Route(request, out, err), 0) << err.str();
        auto result = nlohmann::ordered_json::parse(out.str());
        ASSERT_FALSE(result["routes"].empty());
        const auto& best = result["routes"][0];
        EXPECT_EQ(best["Complete"], true);
        // The route must begin and end at exactly the requested points, without a gap to the
        // nearest crossing.
        EXPECT_EQ(best["nodes"].front(), nlohmann::ordered_json::array({request.from.X, request.from.Y}));
        EXPECT_EQ(best["nodes"].back(), nlohmann::ordered_json::array({request.to.X, request.to.Y}));
        // The river can only be crossed on пр. Мира.
        bool bridge = false;
        // The bridge is recognised by one node of the route, at 36750 + 600 = 37350 and 27200 +
        // 1160 = 28360 in page coordinates.
        for (const auto& node : best["nodes"]) bridge |= node[0] == 36750 + 600 && node[1] == 27200 + 1160;
        EXPECT_TRUE(bridge);
        // Equal lengths are accepted, as both algorithms may find the same route, but the
        // shortest-path one may not return a longer one.
        if (algorithm == TraceProgress) bestFirstLength = best["Length"];
        else EXPECT_LE(best["Length"].get<int>(), bestFirstLength);
    }
}

}  // namespace
}  // namespace kartolo
