/*
 * Runs the commands for route files on a small file of two records, one full and one with a
 * foreign tag. The info command must print what was written and give damaged, foreign and
 * unreadable input a status of its own; where GPX is built in, a trip to GPX and back must keep
 * the route.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "Commands.h"
#include "base/FileIO.h"
#include "model/MapObject.h"
#include "support/MapFixtures.h"
#include "viewer/core/RouteFile.h"

namespace kartolo {
namespace {

std::string TwoRoutesFile()
{
    TRouteRecord walk;
    // These coordinates are exact in binary, so the tests can compare the floats with double
    // literals without a tolerance.
    walk.Tops = {{-55.75f, 37.5f}, {-55.5f, 37.25f}};
    walk.Color = 255;
    walk.LineWord = 3;
    walk.SetText(MapObjectParam::Key, "ROUTE");
    walk.SetText(MapObjectParam::Name, "\xD0\xE5\xEA\xE0");  // "Река" in Windows-1251
    // A value under an id with no text meaning to the command: it is expected back as hex digits.
    walk.Values.push_back({100000, std::string("\x01\x02", 2)});
    TRouteRecord foreign;
    foreign.Tag = 7;
    return test::WriteTempFile("two.zrt", WriteRouteFile({walk, foreign}));
}

TEST(RoutesCommandTest, InfoPrintsEveryRecordWithItsVerticesAndValues)
{
    std::ostringstream out, err;
    ASSERT_EQ(zcmtool::RoutesInfo(TwoRoutesFile(), out, err), 0) << err.str();
    auto json = nlohmann::json::parse(out.str());
    ASSERT_EQ(json["routes"].size(), 2u);
    const auto& walk = json["routes"][0];
    // TwoRoutesFile sets no tag on this record, so this is the default one of TRouteRecord.
    EXPECT_EQ(walk["tag"], 0x00040002);
    EXPECT_EQ(walk["LineWidth"], 3);
    EXPECT_EQ(walk["tops"][0][0], -55.75);
    EXPECT_EQ(walk["tops"][1][1], 37.25);
    EXPECT_EQ(walk["params"][1]["text"], "Река");
    EXPECT_EQ(walk["params"][2]["hex"], "0102");
    // The whole object is compared: a record with a foreign tag must print nothing but that tag.
    EXPECT_EQ(json["routes"][1], nlohmann::json({{"tag", 7}}));
}

TEST(RoutesCommandTest, DamagedOrForeignInputEndsWithItsStatusAndReason)
{
    std::vector<uint8_t> bytes = *ReadWholeFile(TwoRoutesFile());
    // The start of the file stays intact, which is what separates damaged input, status 4, from a
    // file of another kind, status 3.
    bytes.resize(bytes.size() - 2);
    struct Case {
        std::string path;
        int status;
        const char* says;
    } cases[] = {
        {test::WriteTempFile("cut.zrt", bytes), 4, "damaged"},
        {test::WriteTempFile("other.zrt", {'a', 'b', 'c', 'd', 1, 0, 0, 0}), 3, "not a route file"},
        {"/nonexistent/none.zrt", 2, "cannot read"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(zcmtool::RoutesInfo(c.path, out, err), c.status) << c.path;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        // Nothing may be printed before the damage is found, not even the records ahead of it.
        EXPECT_EQ(out.str(), "");
    }
}

#ifdef ZCMTOOL_GPX
TEST(RoutesCommandTest, ToGpxAndBackKeepsTheRoutes)
{
    // Both files are created empty to have their paths; the commands must replace what is there.
    const std::string gpx = test::WriteTempFile("out.gpx", {});
    const std::string back = test::WriteTempFile("back.zrt", {});
    std::ostringstream out, err;
    ASSERT_EQ(zcmtool::RoutesToGpx(TwoRoutesFile(), gpx, err), 0) << err.str();
    ASSERT_EQ(zcmtool::RoutesFromGpx(gpx, back, err), 0) << err.str();
    ASSERT_EQ(zcmtool::RoutesInfo(back, out, err), 0) << err.str();
    auto json = nlohmann::json::parse(out.str());
    ASSERT_EQ(json["routes"].size(), 1u);  // the foreign record has nothing to carry
    EXPECT_EQ(json["routes"][0]["tops"][0][0], -55.75);
    EXPECT_EQ(json["routes"][0]["LineWidth"], 3);
    EXPECT_EQ(json["routes"][0]["Color"], 255);

    // Well-formed XML with the wrong root element, so the refusal must come from the content and
    // not from a parse error.
    const std::string notGpx = test::WriteTempFile("not.gpx", {'<', 'a', '/', '>'});
    std::ostringstream err2;
    EXPECT_EQ(zcmtool::RoutesFromGpx(notGpx, back, err2), 4);
    EXPECT_NE(err2.str().find("GPX"), std::string::npos);
}
#endif

}  // namespace
}  // namespace kartolo
