/*
 * Checks that routes survive a trip through GPX and that GPX from elsewhere is read sensibly or
 * refused with a reason. The first test writes records with WriteGpx, looks at the text and reads
 * it back with ReadGpx; the others feed ReadGpx literal documents. A successful read gives one
 * route record per route or non-empty track segment, while a failed one gives no routes and an
 * Error text. Latitudes change sign on the way in and out, since the map counts south as positive.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Cp1251.h"
#include "gpx/GpxFile.h"
#include "model/MapObject.h"
#include "viewer/core/RouteRecords.h"

namespace kartolo {
namespace {

// The span points into the string and copies nothing, so the string must outlive it.
std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(GpxFileTest, RoutesComeBackWithTheirPlacesNamesColoursAndWidths)
{
    TRouteRecord walk;
    walk.Tops = {{-55.7512f, 37.6184f}, {-55.7499f, -0.1276f}, {12.5f, 179.99f}, {0.0f, 0.0f}};
    walk.Color = 0x00336699;
    // The low byte is the width, 7. The upper three bytes are filled to show that they are not
    // carried over: the route comes back with 7 alone.
    walk.LineWord = int32_t(0x11223300u | 7);
    walk.SetText(MapObjectParam::Name, Cp1251::FromUtf8("Прогулка & <обед>"));
    TRouteRecord left;  // a foreign record of a route file: nothing to export
    left.Tag = 0x00040001;
    const std::vector<uint8_t> gpx = WriteGpx({walk, left});
    const std::string text(gpx.begin(), gpx.end());
    // North is positive in GPX: the map's -55.75 is 55.75 there.
    EXPECT_NE(text.find("lat=\"55.7512"), std::string::npos) << text;
    EXPECT_NE(text.find("lon=\"-0.127"), std::string::npos) << text;
    // The record keeps red in the lowest byte, GPX writes it first: 0x00336699 has red 99, green
    // 66 and blue 33, hence 996633.
    EXPECT_NE(text.find("color=\"#996633\""), std::string::npos) << text;

    TGpxContent back = ReadGpx(gpx);
    ASSERT_TRUE(back.Ok()) << back.Error;
    ASSERT_EQ(back.Routes.size(), 1u);
    const TRouteRecord& route = back.Routes[0];
    ASSERT_EQ(route.Tops.size(), walk.Tops.size());
    for (size_t i = 0; i < walk.Tops.size(); ++i) {
        // The comparison is exact, so the writer has to give enough digits for each float to be
        // read back unchanged.
        EXPECT_EQ(route.Tops[i].Lat, walk.Tops[i].Lat) << i;
        EXPECT_EQ(route.Tops[i].Lon, walk.Tops[i].Lon) << i;
    }
    EXPECT_EQ(route.Text(MapObjectParam::Name), walk.Text(MapObjectParam::Name));
    // The reader gives the route its key; none was set on walk above.
    EXPECT_EQ(route.Text(MapObjectParam::Key), UserRouteKey);
    EXPECT_EQ(route.Color, 0x00336699);
    EXPECT_EQ(route.LineWord, 7);
}

// As other programs write them: a waypoint, a route without our extension,
// a track of two segments with elevations and times, an empty segment, and
// elements of other namespaces.
TEST(GpxFileTest, AFileWrittenElsewhereGivesItsRoutesAndEveryTrackSegment)
{
    const std::string file = R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<gpx xmlns="http://www.topografix.com/GPX/1/1" xmlns:gpxx="http://www.garmin.com/xmlschemas/GpxExtensions/v3"
     creator="Some Device" version="1.1">
  <metadata><name>Outing</name><time>2024-05-01T10:00:00Z</time></metadata>
  <wpt lat="48.2082" lon="16.3738"><ele>171</ele><name>Start</name></wpt>
  <rte><name>Along the canal</name><rtept lat="48.2" lon="16.37"/><rtept lat="48.21" lon="16.38"><ele>170.5</ele></rtept></rte>
  <trk>
    <name>Morning</name>
    <extensions><gpxx:TrackExtension><gpxx:DisplayColor>Red</gpxx:DisplayColor></gpxx:TrackExtension></extensions>
    <trkseg>
      <trkpt lat="-33.8688" lon="151.2093"><ele>12</ele><time>2024-05-01T10:00:00Z</time></trkpt>
      <trkpt lat="-33.8700" lon="151.2100"><ele>13</ele><time>2024-05-01T10:01:00Z</time></trkpt>
    </trkseg>
    <trkseg></trkseg>
    <trkseg><trkpt lat="-33.9" lon="151.3"/></trkseg>
  </trk>
</gpx>)";
    TGpxContent content = ReadGpx(Bytes(file));
    ASSERT_TRUE(content.Ok()) << content.Error;
    // One route and two segments that hold points. The waypoint and the empty segment add nothing.
    ASSERT_EQ(content.Routes.size(), 3u);
    EXPECT_EQ(content.Routes[0].Text(MapObjectParam::Name), "Along the canal");
    ASSERT_EQ(content.Routes[0].Tops.size(), 2u);
    EXPECT_FLOAT_EQ(content.Routes[0].Tops[0].Lat, -48.2f);
    EXPECT_FLOAT_EQ(content.Routes[0].Tops[0].Lon, 16.37f);
    // The file gives this route neither colour nor width, so it gets the defaults: 255, which is
    // pure red in the record's byte order, and a width of 1.
    EXPECT_EQ(content.Routes[0].Color, 255);
    EXPECT_EQ(content.Routes[0].LineWord & 0xFF, 1);
    // A track of several segments numbers its name by the segment's place in the file. The empty
    // second one still takes its number, so the next route is "Morning (3)".
    EXPECT_EQ(content.Routes[1].Text(MapObjectParam::Name), "Morning (1)");
    ASSERT_EQ(content.Routes[1].Tops.size(), 2u);
    EXPECT_FLOAT_EQ(content.Routes[1].Tops[1].Lat, 33.87f);
    EXPECT_EQ(content.Routes[2].Text(MapObjectParam::Name), "Morning (3)");
    EXPECT_EQ(content.Routes[2].Tops.size(), 1u);
}

TEST(GpxFileTest, WhatIsNotGpxOrIsDamagedGivesNoRoutesAndAReason)
{
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "не является"},
        {"another document", "<kml><Document/></kml>", "не является"},
        {"a route file", std::string("\x20\x74\x72\x7A\x01\0\0\0", 8), "GPX"},
        {"cut short", "<gpx version=\"1.1\"><rte><rtept lat=\"1\" lon=\"2\"/>", "повреждён"},
        {"a point without lon", "<gpx><rte><rtept lat=\"1\"/></rte></gpx>", "lat и lon"},
        {"latitude past the pole", "<gpx><trk><trkseg><trkpt lat=\"91\" lon=\"2\"/></trkseg></trk></gpx>",
         "lat и lon"},
        {"not a number", "<gpx><rte><rtept lat=\"north\" lon=\"2\"/></rte></gpx>", "lat и lon"},
        {"an undefined entity", "<gpx><rte><name>&boom;</name></rte></gpx>", "повреждён"},
    };
    // Nothing read before the damage may be kept: the file that was cut short had a complete point
    // already, yet Routes must be empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGpxContent content = ReadGpx(Bytes(c.text));
        EXPECT_FALSE(content.Ok());
        EXPECT_TRUE(content.Routes.empty());
        EXPECT_NE(content.Error.find(c.says), std::string::npos) << content.Error;
    }
}

}  // namespace
}  // namespace kartolo
