/*
 * Exercises a map page from its spherical geometry up to its storage. The geometry tests work on
 * map units derived from a radius, where M stands for 180 degrees, and follow positions through
 * wrapping, conversion to degrees and back, and label texts. The page tests then change scale,
 * layers and objects and read the results back through indices and the content box. The last test
 * writes a page, turns the bytes into the older chunk form and reads that into a second page.
 * Northern latitudes are negative here, so Y grows towards the south.
 */
#include <gtest/gtest.h>

#include "base/ByteWriter.h"
#include "base/Cp1251.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"

namespace kartolo {
namespace {

TEST(PageGeoTest, HalfCircumferenceIsTruncatedSinglePrecision)
{
    TMapPage page(nullptr);
    // Pi times the radius is about 2001518730. A float of this size has steps of 128, which gives
    // 2001518720.
    EXPECT_EQ(page.M(), 2001518720);
    EXPECT_EQ(page.Radius(), 637103200);
    EXPECT_EQ(page.Discret(), 100);
    EXPECT_EQ(page.Params()->GetText(PageParam::PageName), "New page");
    // A radius whose half circumference does not fit falls back.
    TMapPage huge(nullptr, 2000000000, 7);
    EXPECT_EQ(huge.Radius(), 6300000);
    EXPECT_EQ(huge.Discret(), 100);
}

TEST(PageGeoTest, ViewOriginWrapsAroundTheSphere)
{
    TMapPage page(nullptr);
    const int32_t m = page.M();
    // X wraps with period 2 * M into the range above -M up to M, and Y with period M into the
    // range above -M/2 up to M/2. The lower end therefore maps to the upper one, while M/2 itself
    // stays.
    struct Row { int32_t x, y, wantX, wantY; } rows[] = {
        {0, m / 2 + 10, 0, m / 2 + 10 - m},
        {m + 5, 0, 5 - m, 0},
        {-m, 0, m, 0},
        {7, -(m / 2), 7, m - m / 2},
        {7, m / 2, 7, m / 2},
    };
    for (const auto& r : rows) {
        page.SetViewCoord(r.x, r.y);
        EXPECT_EQ(page.GetViewCoord().Y, r.wantY) << r.x << "," << r.y;
        // X is compared only in rows where Y did not wrap or was zero.
        if (r.wantY == r.y || r.y == 0) {
            EXPECT_EQ(page.GetViewCoord().X, r.wantX) << r.x << "," << r.y;
        }
    }
}

TEST(PageGeoTest, GeographicAndLinearConversions)
{
    TPageGeo geo;
    geo.Lat0 = -55;
    geo.Lon0 = 37;
    EXPECT_EQ(geo.GeoToLinear(-55, 37), (TPoint{0, 0}));
    // M spans 180 degrees of latitude, so one degree is M / 180.
    EXPECT_EQ(geo.GeoToLinear(-54, 37), (TPoint{0, int32_t(geo.M / 180)}));
    TGeoPoint origin = geo.LinearToGeo(0, 0);
    EXPECT_EQ(origin.Lat, -55.0f);
    EXPECT_EQ(origin.Lon, 37.0f);
    // A point near Moscow goes there and back within a map unit.
    TPoint p = geo.GeoToLinear(-55.75f, 37.6f);
    TGeoPoint back = geo.LinearToGeo(p.X, p.Y);
    EXPECT_NEAR(back.Lat, -55.75f, 1e-5);
    EXPECT_NEAR(back.Lon, 37.6f, 1e-4);
    EXPECT_LT(p.Y, 0);
    EXPECT_GT(p.X, 0);
    // Longitudes across the date line take the short way.
    geo.Lon0 = 179;
    // From 179, -179 lies 2 degrees east and 178 one degree west, hence the factor of -2.
    EXPECT_NEAR(geo.GeoToLinear(-55, -179).X, -2.0 * geo.GeoToLinear(-55, 178).X, 2);
    EXPECT_GT(geo.GeoToLinear(-55, -179).X, 0);
}

TEST(PageGeoTest, DegreesMinutesSecondsKeepTheSignOfTheDegrees)
{
    TPageGeo geo;
    // Minutes extend the degrees away from zero: -55 and 30 minutes is -55.5, not -54.5.
    EXPECT_EQ(geo.DmsToLinear(-55, 30, 0, 37, 15, 0), geo.GeoToLinear(-55.5f, 37.25f));
    EXPECT_EQ(geo.DmsToLinear(0, 30, 0, 0, 30, 0), geo.GeoToLinear(0.5f, 0.5f));
}

TEST(PageGeoTest, LabelTexts)
{
    TPageGeo geo;
    geo.Lat0 = -55;
    geo.Lon0 = 37;
    EXPECT_EQ(Cp1251::ToUtf8(geo.LatitudeLabel(0).Text()), "55°0'0\" N");
    // M / 360 is half a degree, and going south from 55 N lowers the figure to 54°30'.
    EXPECT_EQ(Cp1251::ToUtf8(geo.LatitudeLabel(geo.M / 360 + 1).Text()), "54°30'0\" N");
    TPoint p = geo.GeoToLinear(-55.5f, 37.25f);
    TDegreeLabel lon = geo.LongitudeLabel(p.X, p.Y);
    EXPECT_EQ(lon.Degrees, 37);
    EXPECT_EQ(lon.Hemisphere, 'O');
    geo.Lon0 = -3;
    EXPECT_EQ(geo.LongitudeLabel(0, 0).Hemisphere, 'W');
    EXPECT_EQ(geo.LatitudeLabel(geo.GeoToLinear(10, -3).Y).Hemisphere, 'S');

    // The value is scaled by Discret / 100, so 2000 at 50 gives 1 000. Groups after the first keep
    // their zeros, as in 1 005.
    struct Row { int32_t v, discret; const char* text; } rows[] = {
        {12345, 100, "12 345"}, {1005, 100, "1 005"}, {45, 100, "45"}, {-1500, 100, "-1 500"},
        {-5, 100, "-5"}, {2000, 50, "1 000"}, {1000, 100, "1 000"}, {-999, 100, "-999"},
    };
    for (const auto& r : rows) {
        geo.Discret = r.discret;
        EXPECT_EQ(geo.MetreLabel(r.v), r.text) << r.v;
    }
}

TEST(MapPageTest, ScaleAndViewSize)
{
    TMapPage page(nullptr);
    page.SetView(nullptr, 0, 600, 800, 0);
    page.SetScale(200);
    EXPECT_EQ(page.ViewSize().Width, 400);
    EXPECT_EQ(page.ViewSize().Height, 300);
    page.SetScale(0);
    EXPECT_EQ(page.Scale(), 100);
    EXPECT_EQ(page.ViewSize().Width, 800);
}

TEST(MapPageTest, LayerMovesAtTheEndsChangeNothing)
{
    TMapPage page(nullptr);
    for (int i = 0; i < 3; ++i) page.AddLayer();
    TMapObjects* first = page.Layer(0);
    TMapObjects* last = page.Layer(2);
    // Both moves return the index where the layer ends up, which at the ends is the one it had.
    EXPECT_EQ(page.MoveLayerUp(0), 0);
    EXPECT_EQ(page.MoveLayerDown(2), 2);
    EXPECT_EQ(page.Layer(0), first);
    EXPECT_EQ(page.Layer(2), last);
    EXPECT_EQ(page.MoveLayerDown(0), 1);
    EXPECT_EQ(page.Layer(1), first);
    EXPECT_EQ(page.MoveLayerUp(2), 1);
    EXPECT_EQ(page.Layer(1), last);
    page.InsertLayer(0);
    EXPECT_EQ(page.LayerCount(), 4);
    EXPECT_EQ(page.Layer(2), last);
    page.DeleteLayer(7);
    page.DeleteLayer(2);
    EXPECT_EQ(page.IndexOfLayer(last), -1);
}

TEST(MapPageTest, ContentBoxCoversEveryObjectOfEveryLayer)
{
    TMapPage page(nullptr);
    EXPECT_EQ(page.GetSize(), (TBox{0, 0, 0, 0}));
    page.AddLayer();
    TMapObjects* hidden = page.Layer(page.AddLayer());
    hidden->SetVisible(false);
    TMapObject* line = hidden->Item(hidden->Add(ObjectPolyline));
    line->AddTop(100, 200);
    line->AddTop(300, 250);
    // The empty layer adds nothing; counting it as a box at the origin would stretch the result to
    // (0, 0). The hidden layer does count.
    EXPECT_EQ(page.GetSize(), (TBox{100, 200, 200, 50}));
    TMapObject* dot = page.Layer(0)->Item(page.Layer(0)->Add(ObjectBitmap));
    dot->SetX(-50);
    dot->SetY(400);
    dot->SetWidth(10);
    dot->SetHeight(10);
    // X runs from -50 to 300 and Y from 200 to 400 + 10, so the size is 350 by 210.
    EXPECT_EQ(page.GetSize(), (TBox{-50, 200, 350, 210}));
}

TEST(MapPagesTest, CurrentPageAndDeletion)
{
    TMapPages pages(nullptr);
    EXPECT_EQ(pages.Add(), 0);
    EXPECT_EQ(pages.Add(), 1);
    EXPECT_EQ(pages.CurrentPageIndex(), 1);
    pages.SetCurrentPage(0);
    // Index 2 is past the two pages and is ignored, whereas -1 is accepted as no current page.
    pages.SetCurrentPage(2);
    EXPECT_EQ(pages.CurrentPageIndex(), 0);
    pages.SetCurrentPage(-1);
    EXPECT_EQ(pages.CurrentPageIndex(), -1);
    // With no page current, the deletion makes the remaining page current; deleting that one leads
    // back to -1.
    pages.Delete(0);
    EXPECT_EQ(pages.CurrentPageIndex(), 0);
    pages.Delete(0);
    EXPECT_EQ(pages.CurrentPageIndex(), -1);
}

TEST(MapPageTest, OldPageChunkHasNoReference)
{
    TMapPage page(nullptr);
    page.AddLayer();
    ByteWriter out;
    page.Write(out);
    auto bytes = out.TakeBytes();
    bytes[0] = 0x01;  // 0x00060002 becomes 0x00060001: the reference fields go
    // Drop the eight bytes of the reference and fix the length.
    bytes.erase(bytes.begin() + 16, bytes.begin() + 24);
    uint32_t length = uint32_t(bytes.size() - 8);
    // The length is stored lowest byte first and must shrink with the erased fields, or the chunk
    // would claim more bytes than exist.
    for (int i = 0; i < 4; ++i) bytes[4 + size_t(i)] = uint8_t(length >> (8 * i));
    TMapPage reread(nullptr);
    reread.SetGeoReference(5, 6);
    EXPECT_EQ(reread.Read(ByteReader(bytes.data(), bytes.size()), 0), bytes.size());
    EXPECT_EQ(reread.LayerCount(), 1);
    EXPECT_EQ(reread.CurrentLayer(), 0);
    EXPECT_EQ(reread.M(), 2001518720);
}

}  // namespace
}  // namespace kartolo
