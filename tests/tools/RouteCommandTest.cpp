#include <gtest/gtest.h>

#include <sstream>

#include "Commands.h"
#include "JsonDump.h"
#include "model/MapFileWriter.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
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
    if (streetsLevel) *streetsLevel = streetsIndex;
    TMapComms* streets = levels.Layer(streetsIndex);
    streets->Params()->SetText(CommLevelParam::LevelKey, "ROUTESINFO");
    for (int i = 0; i < 3; ++i) {
        TMapComm* row = streets->CommObject(streets->Add());
        TMapComm* column = streets->CommObject(streets->Add());
        for (int k = 0; k < 3; ++k) {
            row->AddNode(k * 100, i * 100);
            column->AddNode(i * 100, k * 100);
        }
    }
    return test::WriteTempFile("grid.zcm", WriteMapFile(*doc, 4));
}

TEST(RouteCommandTest, FindsACompleteRouteBetweenTwoCrossings)
{
    zcmtool::RouteRequest request;
    int streetsLevel = -1;
    request.mapPath = StreetGridMap(&streetsLevel);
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
    EXPECT_EQ(best["Length"], 400);
    EXPECT_EQ(best["nodes"].front(), nlohmann::ordered_json::parse("[0,0]"));
    EXPECT_EQ(best["nodes"].back(), nlohmann::ordered_json::parse("[200,200]"));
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
    request.levelKey = "ROUTESINFO";
    request.page = 1;  // the second page has no networks
    EXPECT_EQ(zcmtool::Route(request, out, err), 2);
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
    ASSERT_EQ(level["objects"].size(), 6u);
    // Crossings are joined: the middle node of the first row links to the middle column.
    EXPECT_FALSE(level["objects"][0]["nodes"][1]["links"].empty());

    auto doc = MakeRef<TMapDocument>();
    ASSERT_EQ(doc->Open(first), OpenOk);
    std::string second = test::WriteTempFile("grid2.zcm", WriteMapFile(*doc, 4));
    std::ostringstream again;
    ASSERT_EQ(zcmtool::Dump(second, false, again), 0);
    EXPECT_TRUE(dumped.str() == again.str());
}

}  // namespace
}  // namespace kartolo
