#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "Commands.h"
#include "DemoTestSupport.h"
#include "MapLoading.h"
#include "JsonDump.h"
#include "model/MapDocument.h"
#include "model/MapFileWriter.h"
#include "networks/MapCommNode.h"
#include "support/CapturedMessages.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

nlohmann::ordered_json DumpFile(const std::string& path)
{
    std::ostringstream out;
    EXPECT_EQ(zcmtool::Dump(path, false, out), 0);
    return nlohmann::ordered_json::parse(out.str());
}

// The dump is written as the model is walked; it must read byte for byte as
// the same tree dumped whole, on a map with every section, on the demo city
// and on a city of 20 x 20 blocks.
TEST(DumpTest, TheStreamedDumpIsTheTreeDumpedWhole)
{
    const std::string maps[] = {test::WriteTempFile("streamed.zcm", test::FullMapBytes(4)),
                                test::MakeDemoFile("streamed-demo.zcm"), test::MakeDemoFile("streamed-city.zcm", 20)};
    for (const std::string& path : maps) {
        SCOPED_TRACE(path);
        for (bool buildModel : {false, true}) {
            std::ostringstream out;
            ASSERT_EQ(zcmtool::Dump(path, buildModel, out), 0);
            const std::string text = out.str();
            EXPECT_TRUE(nlohmann::ordered_json::parse(text).dump(1) + "\n" == text);
        }
    }
}

// A map with every section, written, read, written again: the second file
// is the same bytes and the dumps agree field by field.
TEST(DumpTest, EverySectionRoundTripsExactly)
{
    for (int32_t version : {2, 3, 4}) {
        auto bytes = test::FullMapBytes(version);
        std::string first = test::WriteTempFile("first.zcm", bytes);
        auto doc = MakeRef<TMapDocument>();
        ASSERT_EQ(doc->Open(first), OpenOk);
        auto again = WriteMapFile(*doc, version);
        auto mismatch = std::mismatch(again.begin(), again.end(), bytes.begin(), bytes.end());
        EXPECT_TRUE(again == bytes) << "version " << version << ": sizes " << again.size() << "/" << bytes.size()
                                    << ", first difference at " << (mismatch.first - again.begin());
        std::string second = test::WriteTempFile("second.zcm", again);
        auto before = DumpFile(first), after = DumpFile(second);
        EXPECT_TRUE(before == after) << version << ": " << nlohmann::ordered_json::diff(before, after).dump();
    }
}

TEST(DumpTest, ShapeOfTheDocument)
{
    auto dump = DumpFile(test::WriteTempFile("shape.zcm", test::FullMapBytes(4)));
    EXPECT_EQ(dump["version"], 4);
    EXPECT_EQ(dump["result"], 0);
    EXPECT_EQ(dump["currentPage"], 0);
    ASSERT_EQ(dump["pages"].size(), 2u);
    const auto& page = dump["pages"][0];
    EXPECT_EQ(page["M"], 2001518720);
    EXPECT_EQ(page["lat0"], -56);
    EXPECT_EQ(page["Discret"], 50);
    const auto& objects = page["layers"][0]["objects"];
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0]["tops"], nlohmann::ordered_json::parse("[[0,0],[500,0],[500,300]]"));
    EXPECT_EQ(objects[0]["params"][2]["text"], "ул. Ленина");
    EXPECT_EQ(objects[2]["bitmapWordsPerRow"], 2);
    EXPECT_EQ(objects[2]["bitmapHex"].get<std::string>().substr(0, 4), "f0f0");
    EXPECT_EQ(objects[4]["PictList"]["symbols"][0]["figures"][0][10], 0x008000);
    EXPECT_EQ(page["layers"][1]["Visible"], false);
    EXPECT_EQ(dump["mapMarks"]["objects"][1]["Type"], 3);
    EXPECT_EQ(dump["commMarks"]["symbols"].size(), 1u);
    const auto& script = dump["script"];
    EXPECT_EQ(script["menus"][0]["Name"], "Main");
    EXPECT_EQ(script["menus"][0]["items"][0]["glyph"].size(), 256u);
    EXPECT_EQ(script["menus"][0]["items"][0]["items"][0]["Caption"], "Child");
    EXPECT_EQ(script["functions"]["items"][0]["Code"], "sub OpenMap() end sub");
    EXPECT_EQ(script["forms"][0]["Width"], 100);
}

TEST(DumpTest, BuildModelSwitchesTheNetworkOnBeforeDumping)
{
    std::string path = test::WriteTempFile("model.zcm", test::FullMapBytes(4));
    std::ostringstream plain, built;
    ASSERT_EQ(zcmtool::Dump(path, false, plain), 0);
    ASSERT_EQ(zcmtool::Dump(path, true, built), 0);
    auto before = nlohmann::ordered_json::parse(plain.str());
    auto after = nlohmann::ordered_json::parse(built.str());
    const auto& sourceBefore = before["pages"][0]["levels"][0]["objects"][0]["nodes"][0];
    const auto& sourceAfter = after["pages"][0]["levels"][0]["objects"][0]["nodes"][0];
    EXPECT_EQ(sourceBefore["Flags"].get<int>() & CommNodeFlag::Active, 0);
    EXPECT_NE(sourceAfter["Flags"].get<int>() & CommNodeFlag::Active, 0);
}

TEST(DumpTest, FailedOpenGivesTheResultCode)
{
    test::CapturedMessages messages;
    std::ostringstream out;
    EXPECT_EQ(zcmtool::Dump("/nonexistent/map.zcm", false, out), 1);
    std::vector<uint8_t> notAMap = {'h', 'e', 'l', 'l', 'o', '!', '!', '!'};
    EXPECT_EQ(zcmtool::Dump(test::WriteTempFile("x.zcm", notAMap), false, out), 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(messages.texts.size(), 2u);
}

// A damaged map is read as far as it goes, but info and dump say so and end
// with status 4 instead of passing the part for the whole.
TEST(DumpTest, AMapReadOnlyInPartEndsWithStatusFour)
{
    std::vector<uint8_t> bytes = test::FullMapBytes(4);
    bytes.resize(bytes.size() - 3);
    const std::string file = test::WriteTempFile("cut-dump.zcm", bytes);
    std::ostringstream out;
    EXPECT_EQ(zcmtool::Dump(file, false, out), zcmtool::DamagedMapStatus);
    EXPECT_FALSE(out.str().empty());
    EXPECT_EQ(zcmtool::Info(file, out), zcmtool::DamagedMapStatus);
    const std::string whole = test::WriteTempFile("whole-dump.zcm", test::FullMapBytes(4));
    EXPECT_EQ(zcmtool::Info(whole, out), 0);
}

TEST(GeoCommandTest, ConversionsAndLabels)
{
    std::string path = test::WriteTempFile("geo.zcm", test::FullMapBytes(4));
    auto run = [&](const char* op, double a, double b) {
        std::ostringstream out, err;
        EXPECT_EQ(zcmtool::Geo({path, 0, op, a, b}, out, err), 0);
        return nlohmann::ordered_json::parse(out.str());
    };
    auto linear = run("to-linear", -55.75, 37.6);
    auto geo = run("to-geo", linear["X"].get<double>(), linear["Y"].get<double>());
    EXPECT_NEAR(geo["Lat"].get<double>(), -55.75, 1e-4);
    // The printed float reads back as the same float.
    auto again = run("to-geo", linear["X"].get<double>(), linear["Y"].get<double>());
    EXPECT_EQ(float(geo["Lon"].get<double>()), float(again["Lon"].get<double>()));
    auto labels = run("labels", 2000, -5);
    EXPECT_EQ(labels["metreX"], "1 000");
    EXPECT_EQ(labels["metreY"], "-2");
    EXPECT_EQ(labels["lat"], "56°0'0\" N");

    std::ostringstream out, err;
    EXPECT_EQ(zcmtool::Geo({path, 9, "to-geo", 0, 0}, out, err), 2);
    EXPECT_NE(err.str().find("no page 9"), std::string::npos);
}

}  // namespace
}  // namespace kartolo
