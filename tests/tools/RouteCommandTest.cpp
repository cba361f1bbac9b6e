/*
 * Saves small street networks as map files, runs the route command on them and checks its status,
 * its error text and the JSON it prints. The grid of crossings has several equally short ways,
 * which suits the tests of order, filtering and count; the chain of diamonds has far too many ways
 * to try, which suits the timeout. The last test uses the grid to show that levels, with their
 * links, survive reading and writing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Commands.h"
#include "JsonDump.h"
#include "model/MapFileWriter.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommTraces.h"
#include "networks/MapComms.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

// A street grid of 3 x 3 crossings, 100 units apart, as a "ROUTESINFO" level:
// every street is one line object with a node at each crossing it passes.
std::string StreetGridMap(int* streetsLevel = nullptr)
{
    auto doc = test::MakeFullDocument();
    TMapPage* page = doc->Pages()->Page(0);
    TMapCommLevels& levels = *page->CommLevels();
    levels.Add();  // a level without the key comes first and must be passed over
    int streetsIndex = levels.Add();
    // Callers compare this index with the level number in the command's output, or use it to pick
    // the level out of a dump.
    if (streetsLevel) *streetsLevel = streetsIndex;
    TMapComms* streets = levels.Layer(streetsIndex);
    streets->Params()->SetText(CommLevelParam::LevelKey, "ROUTESINFO");
    for (int i = 0; i < 3; ++i) {
        TMapComm* row = streets->CommObject(streets->Add());
        TMapComm* column = streets->CommObject(streets->Add());
        for (int k = 0; k < 3; ++k) {
            // Object 2i is the row along y = i * 100 and object 2i + 1 the column along x = i *
            // 100. Node k of row i and node i of column k fall on the same point, and equal
            // coordinates are what makes a crossing.
            row->AddNode(k * 100, i * 100);
            column->AddNode(i * 100, k * 100);
        }
    }
    return test::WriteTempFile("grid.zcm", WriteMapFile(*doc, 4));
}

// A chain of 40 diamonds with the end point just past it, which nothing
// reaches: the search would try all 2^40 ways through.
std::string DiamondsMap()
{
    auto doc = test::MakeFullDocument();
    TMapCommLevels& levels = *doc->Pages()->Page(0)->CommLevels();
    TMapComms* streets = levels.Layer(levels.Add());
    streets->Params()->SetText(CommLevelParam::LevelKey, "ROUTESINFO");
    for (int i = 0; i < 40; ++i) {
        // Diamond 0 leads from (0, 0) to (100, 0) by way of (50, -30) or (50, 30), and the next
        // one starts where it ends. Each diamond doubles the number of ways.
        for (int32_t side : {-30, 30}) {
            TMapComm* way = streets->CommObject(streets->Add());
            way->AddNode(i * 100, 0);
            way->AddNode(i * 100 + 50, side);
            way->AddNode(i * 100 + 100, 0);
        }
    }
    // The last diamond ends at x = 4000, so 50 units lie between it and this line and no node is
    // shared.
    TMapComm* end = streets->CommObject(streets->Add());
    end->AddNode(4050, 0);
    end->AddNode(4060, 0);
    return test::WriteTempFile("diamonds.zcm", WriteMapFile(*doc, 4));
}

TEST(RouteCommandTest, ATimeoutStopsTheSearchAndPrintsWhatItHas)
{
    zcmtool::RouteRequest request;
    request.mapPath = DiamondsMap();
    request.from = {0, 0};
    request.to = {4050, 0};
    request.algorithm = TraceNearest;
    request.timeout = 0.2;
    std::ostringstream out, err;
    // Status 3 still comes with a whole JSON document: the stop is told both in err and under
    // "stopped", and the unfinished ways are listed with Complete false. The message on failure is
    // cut to 600 characters, as the list may be very long.
    EXPECT_EQ(zcmtool::Route(request, out, err), 3) << out.str().substr(0, 600);
    EXPECT_NE(err.str().find("stopped after 0.2 s"), std::string::npos) << err.str();
    auto result = nlohmann::ordered_json::parse(out.str());
    EXPECT_EQ(result["stopped"], "timeout");
    ASSERT_FALSE(result["routes"].empty());
    EXPECT_EQ(result["routes"][0]["Complete"], false);
}

TEST(RouteCommandTest, FindsACompleteRouteBetweenTwoCrossings)
{
    zcmtool::RouteRequest request;
    int streetsLevel = -1;
    request.mapPath = StreetGridMap(&streetsLevel);
    // Neither point lies on a node. The search must start from the nearest crossing, (0, 0), and
    // end at (200, 200).
    request.from = {3, -4};
    request.to = {196, 205};
    std::ostringstream out, err;
    ASSERT_EQ(zcmtool::Route(request, out, err), 0) << err.str();
    auto result = nlohmann::ordered_json::parse(out.str());
    EXPECT_EQ(result["start"]["X"], 0);
    EXPECT_EQ(result["start"]["level"], streetsLevel);
    EXPECT_EQ(result["end"]["X"], 200);
    EXPECT_EQ(result["end"]["Y"], 200);
    ASSERT_FALSE(result["routes"].empty());
    const auto& best = result["routes"][0];
    EXPECT_EQ(best["Complete"], true);
    // 200 across and 200 down; no way through the grid is shorter.
    EXPECT_EQ(best["Length"], 400);
    EXPECT_EQ(best["nodes"].front(), nlohmann::ordered_json::parse("[0,0]"));
    EXPECT_EQ(best["nodes"].back(), nlohmann::ordered_json::parse("[200,200]"));
    // Only the complete routes, which lead the list.
    request.completeOnly = true;
    std::ostringstream complete;
    ASSERT_EQ(zcmtool::Route(request, complete, err), 0);
    const auto completeRoutes = nlohmann::ordered_json::parse(complete.str())["routes"];
    // The full list must hold unfinished routes too, or the filter would have had nothing to
    // remove and the loop below would prove little.
    ASSERT_LT(completeRoutes.size(), result["routes"].size());
    ASSERT_FALSE(completeRoutes.empty());
    for (size_t i = 0; i < completeRoutes.size(); ++i) {
        EXPECT_EQ(completeRoutes[i], result["routes"][i]);
        EXPECT_EQ(completeRoutes[i]["Complete"], true);
    }
    request.completeOnly = false;
    // A search that ends in time says nothing of a stop.
    request.timeout = 60;
    std::ostringstream timed;
    ASSERT_EQ(zcmtool::Route(request, timed, err), 0);
    // The output must be the same text as without a timeout, so no "stopped" key may appear.
    EXPECT_EQ(timed.str(), out.str());
}

TEST(RouteCommandTest, TheShortestSearchGivesItsWaysShortestFirst)
{
    zcmtool::RouteRequest request;
    request.mapPath = StreetGridMap();
    request.from = {3, -4};
    request.to = {196, 205};
    request.algorithm = TraceShortest;
    // Two steps across and two down can be ordered in 6 ways, all 400 long, so the count is what
    // limits the result to two.
    request.count = 2;
    std::ostringstream out, err;
    ASSERT_EQ(zcmtool::Route(request, out, err), 0) << err.str();
    auto result = nlohmann::ordered_json::parse(out.str());
    ASSERT_EQ(result["routes"].size(), 2u);
    for (const auto& route : result["routes"]) {
        EXPECT_EQ(route["Complete"], true);
        EXPECT_EQ(route["Length"], 400);
        EXPECT_EQ(route["nodes"].front(), nlohmann::ordered_json::parse("[0,0]"));
        EXPECT_EQ(route["nodes"].back(), nlohmann::ordered_json::parse("[200,200]"));
    }
    // Equal lengths are expected, equal ways are not: the same route must not be given twice.
    EXPECT_NE(result["routes"][0]["nodes"], result["routes"][1]["nodes"]);
}

TEST(RouteCommandTest, MissingLevelOrPageIsAClearError)
{
    std::string path = StreetGridMap();
    zcmtool::RouteRequest request;
    request.mapPath = path;
    request.levelKey = "NOSUCHKEY";
    std::ostringstream out, err;
    EXPECT_EQ(zcmtool::Route(request, out, err), 2);
    EXPECT_NE(err.str().find("NOSUCHKEY"), std::string::npos);
    // The good key is put back so that the second failure can come from the page alone.
    request.levelKey = "ROUTESINFO";
    request.page = 1;  // the second page has no networks
    EXPECT_EQ(zcmtool::Route(request, out, err), 2);
    // Both calls wrote to the same streams, so this covers both: a failed request prints no JSON.
    EXPECT_TRUE(out.str().empty());
}

TEST(RouteCommandTest, LevelsRoundTripThroughTheDump)
{
    int streetsLevel = -1;
    std::string first = StreetGridMap(&streetsLevel);
    std::ostringstream dumped;
    ASSERT_EQ(zcmtool::Dump(first, false, dumped), 0);
    auto dump = nlohmann::ordered_json::parse(dumped.str());
    const auto& level = dump["pages"][0]["levels"][streetsLevel];
    // Three rows and three columns.
    ASSERT_EQ(level["objects"].size(), 6u);
    // Crossings are joined: the middle node of the first row links to the middle column.
    EXPECT_FALSE(level["objects"][0]["nodes"][1]["links"].empty());

    auto doc = MakeRef<TMapDocument>();
    ASSERT_EQ(doc->Open(first), OpenOk);
    std::string second = test::WriteTempFile("grid2.zcm", WriteMapFile(*doc, 4));
    std::ostringstream again;
    ASSERT_EQ(zcmtool::Dump(second, false, again), 0);
    // The second file was written from the first one as read, so anything lost or changed in
    // reading or writing shows as a difference between the dumps.
    EXPECT_TRUE(dumped.str() == again.str());
}

}  // namespace
}  // namespace kartolo
