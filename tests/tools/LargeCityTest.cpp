/*
 * Builds the generated demo city at several block counts and holds it to closed formulas, to a
 * byte-for-byte repeat, to the joined networks it should contain and to the route command. Some
 * tests go through a file written to disk and read back, others work on the document straight from
 * demo::MakeLargeCity, so generator and writer are both exercised. The network test follows a
 * fixed order: links first, then the model build, then the flags and colours that the build should
 * leave. Block counts outside the range and a path that cannot be written come last.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "DemoTestSupport.h"
#include "JsonDump.h"
#include "demo/DemoCity.h"
#include "demo/LargeCity.h"
#include "model/MapFileWriter.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"

namespace kartolo {
namespace {

struct TCityCounts {
    int64_t mapObjects = 0, networkObjects = 0, routeNodes = 0;
};

TCityCounts CountsOf(const TMapPage& page)
{
    TCityCounts counts;
    for (int l = 0; l < page.LayerCount(); ++l) counts.mapObjects += page.Layer(l)->Count();
    for (int l = 0; l < page.CommLevels()->Count(); ++l) counts.networkObjects += page.CommLevels()->Layer(l)->Count();
    // The lookup result is dereferenced unchecked, so a page without a ROUTESINFO level must not
    // be passed in.
    const TMapComms& routes = *page.CommLevels()->FindByKey("ROUTESINFO");
    for (int o = 0; o < routes.Count(); ++o) counts.routeNodes += routes.CommObject(o)->NodesCount();
    return counts;
}

TEST(LargeCityTest, CountsScaleWithTheBlocks)
{
    for (int n : {1, 2, 5}) {
        const std::string path = test::MakeDemoFile("large-" + std::to_string(n) + ".zcm", n);
        auto doc = test::OpenMap(path);
        ASSERT_EQ(doc->Pages()->Count(), 1);
        const TCityCounts counts = CountsOf(*doc->Pages()->Page(0));
        EXPECT_EQ(counts.mapObjects, demo::LargeCityMapObjects(n)) << n;
        EXPECT_EQ(counts.networkObjects, demo::LargeCityNetworkObjects(n)) << n;
        // For n = 2 this is 4 * 2 * 3 = 24 nodes. The cast comes first, so the product is worked
        // out in 64 bits.
        EXPECT_EQ(counts.routeNodes, 4 * int64_t(n) * (n + 1)) << n;
    }
}

TEST(LargeCityTest, SameBlocksSameBytesOtherBlocksOtherBytes)
{
    // One build is compared with a second build in memory and with the bytes of a file on disk, so
    // anything that varies from run to run would show. Comparing inside EXPECT_TRUE keeps a
    // mismatch from printing the contents.
    const auto three = WriteMapFile(*demo::MakeLargeCity(3), demo::DemoVersion);
    EXPECT_TRUE(WriteMapFile(*demo::MakeLargeCity(3), demo::DemoVersion) == three);
    EXPECT_TRUE(test::FileBytes(test::MakeDemoFile("large-3.zcm", 3)) == three);
    EXPECT_FALSE(WriteMapFile(*demo::MakeLargeCity(4), demo::DemoVersion) == three);
}

// Objects are copied into the city and joined by hand: the links must be
// the ones node placement would have made, or the model build and the
// route search go astray.  Row 15 hangs on a closed valve.
TEST(LargeCityTest, NetworksAreJoinedAtEveryCrossingAndService)
{
    // Rows count from 0, so sixteen blocks a side is the smallest city that has a row 15.
    constexpr int n = 16;
    auto doc = demo::MakeLargeCity(n);
    TMapCommLevels& levels = *doc->Pages()->Page(0)->CommLevels();
    for (int l = 0; l < levels.Count(); ++l)
        for (int o = 0; o < levels.Layer(l)->Count(); ++o) {
            const TMapComm& object = *levels.Layer(l)->CommObject(o);
            for (int k = 0; k < object.NodesCount(); ++k)
                for (const TMapCommLink& link : object.Node(k)->Links()) {
                    const TMapCommNode* target = levels.LinkTarget(link);
                    ASSERT_TRUE(target) << object.TextID();
                    EXPECT_EQ(target->X(), object.Node(k)->X());
                    EXPECT_EQ(target->Y(), object.Node(k)->Y());
                }
        }
    // The flags and house colours checked below are those that hold after this build, so nothing
    // may read them earlier.
    levels.BuildModel();
    const TMapObjects& houses = *doc->Pages()->Page(0)->Layer(demo::LargeLayer::Buildings);
    const TMapComms& water = *levels.FindByKey("WATER");
    const TMapComms& power = *levels.FindByKey("POWER");
    int wet = 0, dry = 0, lit = 0;
    for (int o = 0; o < water.Count(); ++o) {
        const TMapCommNode* last = water.CommObject(o)->Node(water.CommObject(o)->NodesCount() - 1);
        // Mains and other lines that end at no house are passed over; a service is known by its
        // bound last node.
        if (!last->Has(CommNodeFlag::Bound)) continue;
        // Houses are numbered block by block and blocks row by row: dividing by HousesPerBlock
        // gives the block, dividing by n its row. Blocks 240 to 255 give 15.
        const bool shutOff = last->ObjectIndex() / demo::HousesPerBlock / n == 15;
        EXPECT_EQ(last->Has(CommNodeFlag::Active), !shutOff) << water.CommObject(o)->TextID();
        (last->Has(CommNodeFlag::Active) ? wet : dry) += 1;
        EXPECT_EQ(houses.Item(last->ObjectIndex())->Color(), last->Has(CommNodeFlag::Active) ? last->ActiveColor()
                                                                                               : last->PassiveColor());
    }
    for (int o = 0; o < power.Count(); ++o) {
        const TMapCommNode* last = power.CommObject(o)->Node(power.CommObject(o)->NodesCount() - 1);
        lit += last->Has(CommNodeFlag::Bound) && last->Has(CommNodeFlag::Active);
    }
    // One water and one power service per block: 16 * 15 = 240 wet, 16 dry in the row behind the
    // valve, and 256 lit, as the valve has no bearing on power.
    EXPECT_EQ(wet, n * (n - 1));
    EXPECT_EQ(dry, n);
    EXPECT_EQ(lit, n * n);
}

TEST(LargeCityTest, RouteRunsTheLengthOfTheFirstStreet)
{
    constexpr int n = 6;
    zcmtool::RouteRequest request;
    request.mapPath = test::MakeDemoFile("large-route.zcm", n);
    request.from = {demo::LargeRouteFrom().X, demo::LargeRouteFrom().Y};
    request.to = {demo::LargeRouteTo(n).X, demo::LargeRouteTo(n).Y};
    std::ostringstream out, err;
    ASSERT_EQ(zcmtool::Route(request, out, err), 0) << err.str();
    auto result = nlohmann::ordered_json::parse(out.str());
    ASSERT_FALSE(result["routes"].empty());
    EXPECT_EQ(result["routes"][0]["Complete"], true);
    // Six blocks of 120 units make 720. The loop after it shows that the way never leaves the
    // start's y, so the length is not that of a detour.
    EXPECT_EQ(result["routes"][0]["Length"], n * 120);
    for (const auto& node : result["routes"][0]["nodes"]) EXPECT_EQ(node[1], request.from.Y);
}

TEST(LargeCityTest, BadArgumentsAreRefused)
{
    struct TCase {
        int blocks;
        std::string path;
        int expected;
    };
    // Status 2 is for a block count out of range, 1 for a file that cannot be written. The last
    // case needs 0 to pass the count check, or the folder would never be tried.
    const TCase cases[] = {
        {-1, test::DemoPath("never.zcm"), 2},
        {demo::LargeCityMaxBlocks + 1, test::DemoPath("never.zcm"), 2},
        {0, "/nonexistent-folder/demo.zcm", 1},
    };
    for (const TCase& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(zcmtool::MakeDemo({c.path, c.blocks, {}, {}}, out, err), c.expected) << c.blocks << " " << c.path;
        EXPECT_FALSE(err.str().empty());
    }
    EXPECT_FALSE(demo::MakeLargeCity(0));
}

}  // namespace
}  // namespace kartolo
