// Vertices, box, lengths, points along a path and the hit test of map objects.

#include <gtest/gtest.h>

#include <vector>

#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"

namespace kartolo {
namespace {

Ref<TMapObject> Polyline(std::vector<TPoint> tops, uint8_t lineWidth = 0)
{
    auto object = MakeRef<TMapObject>(ObjectPolyline, nullptr, nullptr, nullptr);
    object->SetLineWidth(lineWidth);
    for (const TPoint& p : tops) object->AddTop(p.X, p.Y);
    return object;
}

TEST(MapObjectVertices, BoxFollowsTheVertices)
{
    auto object = Polyline({});
    object->SetX(7);
    object->SetY(8);
    object->SetWidth(9);
    object->SetHeight(10);
    object->DeleteTop(0);  // nothing to delete, box stays
    EXPECT_EQ(object->Box(), (TBox{7, 8, 9, 10}));

    object->AddTop(5, -4);
    EXPECT_EQ(object->Box(), (TBox{5, -4, 0, 0}));
    object->AddTop(-2, 6);
    object->InsertTop(1, 3, 10);
    EXPECT_EQ(object->Box(), (TBox{-2, -4, 7, 14}));
    object->SetTopCoord(1, 3, 0);
    EXPECT_EQ(object->Box(), (TBox{-2, -4, 7, 10}));
    object->Move(10, 100);
    EXPECT_EQ(object->Box(), (TBox{8, 96, 7, 10}));
    EXPECT_EQ(object->GetTopCoord(2), (TPoint{8, 106}));

    // Deleting down to no vertex keeps the last box.
    object->DeleteTop(0);
    object->DeleteTop(0);
    object->DeleteTop(0);
    EXPECT_EQ(object->TopsCount(), 0);
    EXPECT_EQ(object->Box(), (TBox{8, 106, 0, 0}));
}

TEST(MapObjectVertices, InsertTopRange)
{
    struct Case {
        int index;
        int result;
        std::vector<TPoint> tops;
    } cases[] = {
        {3, 3, {{0, 0}, {1, 1}, {2, 2}, {9, 9}}},  // at the count: appends
        {2, 2, {{0, 0}, {1, 1}, {9, 9}, {2, 2}}},  // at count - 1: before the last
        {0, 0, {{9, 9}, {0, 0}, {1, 1}, {2, 2}}},
        {4, -1, {{0, 0}, {1, 1}, {2, 2}}},
        {-1, -1, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        auto object = Polyline({{0, 0}, {1, 1}, {2, 2}});
        EXPECT_EQ(object->InsertTop(c.index, 9, 9), c.result) << c.index;
        EXPECT_EQ(object->Tops(), c.tops) << c.index;
    }
}

TEST(MapObjectVertices, OtherTypesIgnoreVertexOperations)
{
    auto bitmap = MakeRef<TMapObject>(ObjectBitmap, nullptr, nullptr, nullptr);
    EXPECT_EQ(bitmap->AddTop(1, 2), -1);
    EXPECT_EQ(bitmap->InsertTop(0, 1, 2), -1);
    EXPECT_EQ(bitmap->TopsCount(), 0);
    EXPECT_EQ(bitmap->Length(), -1);

    bitmap->SetPosition(10, 20);
    bitmap->Move(-3, 4);
    EXPECT_EQ(bitmap->Box(), (TBox{7, 24, 0, 0}));

    auto line = Polyline({{1, 1}, {5, 5}}, 1);
    line->SetPosition(100, 100);  // a polyline's position comes from its vertices
    EXPECT_EQ(line->Box(), (TBox{1, 1, 4, 4}));
}

TEST(MapObjectVertices, TopNearIsStrictlyWithinThreeUnits)
{
    auto object = Polyline({{10, 10}, {20, 20}, {21, 21}});
    EXPECT_EQ(object->TopNear(12, 8), 0);
    EXPECT_EQ(object->TopNear(13, 10), -1);
    EXPECT_EQ(object->TopNear(10, 7), -1);
    EXPECT_EQ(object->TopNear(22, 22), 1);  // the first of two near vertices
}

TEST(MapObjectLength, TruncatedSegmentsAndClosingSide)
{
    struct Case {
        std::vector<TPoint> tops;
        uint8_t lineWidth;
        int32_t length;
    } cases[] = {
        {{{0, 0}, {3, 0}, {3, 4}}, 0, 12},  // area: 3 + 4 + 5
        {{{0, 0}, {3, 0}, {3, 4}}, 1, 7},   // line: no closing side
        // Each diagonal truncates to 1 on its own; the whole would be 4.24.
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 1, 3},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0, 7},
        {{{5, 5}}, 0, 0},
        {{}, 1, 0},
    };
    for (const Case& c : cases) {
        auto object = Polyline(c.tops, c.lineWidth);
        EXPECT_EQ(object->Length(), c.length) << c.tops.size() << " tops, width " << int(c.lineWidth);
    }

    auto area = Polyline({{0, 0}, {3, 0}, {3, 4}});
    EXPECT_EQ(area->SegmentLength(2), 5);
    EXPECT_EQ(area->SegmentLength(3), 0);
    area->SetLineWidth(2);
    EXPECT_EQ(area->SegmentLength(2), 0);
}

TEST(MapObjectLength, InUnitUsesThePagesDiscret)
{
    TMapPage page(nullptr, TPageGeo::DefaultRadius, 10);
    TMapObjects layer(nullptr, &page);
    TMapObject* route = layer.Item(layer.Add(ObjectPolyline));
    route->SetLineWidth(1);
    route->AddTop(0, 0);
    route->AddTop(0, 1234);
    EXPECT_EQ(route->LengthInUnit(100), 123);  // 1234 x 10 / 100, truncated
    EXPECT_EQ(route->LengthInUnit(7), 1762);
    EXPECT_EQ(route->LengthInUnit(0), 0);

    // Without a page a map unit is the default one metre.
    EXPECT_EQ(Polyline({{0, 0}, {0, 1234}}, 1)->LengthInUnit(100), 1234);
}

TEST(MapObjectLength, PointAtDistance)
{
    auto line = Polyline({{0, 0}, {10, 0}, {10, 7}}, 1);
    auto area = Polyline({{0, 0}, {3, 0}, {3, 4}});
    struct Case {
        TMapObject* object;
        int32_t d;
        TPoint point;
    } cases[] = {
        {line.Get(), 0, {0, 0}},
        {line.Get(), 4, {4, 0}},
        {line.Get(), 10, {10, 0}},   // the end of the first segment, not the start of the next
        {line.Get(), 13, {10, 3}},
        {line.Get(), 17, {10, 7}},
        {line.Get(), 18, {10, 7}},   // beyond the length: the last vertex
        {line.Get(), -5, {0, 0}},    // never before the first vertex
        {area.Get(), 9, {1, 2}},     // closing side from (3,4) to (0,0): 2 of 5
        {area.Get(), 12, {0, 0}},
        {area.Get(), 13, {3, 4}},    // beyond the length: the last vertex
    };
    for (const Case& c : cases) EXPECT_EQ(c.object->PointAtDistance(c.d), c.point) << c.d;

    // Coordinates truncate towards zero, on the negative side too.
    auto diagonal = Polyline({{0, 0}, {-7, -7}}, 1);
    EXPECT_EQ(diagonal->PointAtDistance(3), (TPoint{-2, -2}));
}

TEST(MapObjectHit, LineBands)
{
    struct Case {
        uint8_t lineWidth;
        TPoint point;
        bool hit;
    } cases[] = {
        {2, {50, 2}, true},
        {2, {98, 50}, true},
        {2, {50, 4}, false},
        {2, {50, 3}, true},     // the band edge itself
        {2, {50, -3}, true},
        {2, {103, 50}, true},
        {2, {104, 50}, false},
        {6, {50, 4}, false},    // below 7 the tolerance stays 3
        {10, {50, 5}, true},    // 10 / 2 on either side
        {10, {50, -5}, true},
        {10, {50, 6}, false},
        {15, {50, 7}, true},    // 15 / 2 = 7
        {15, {50, 8}, false},
        {2, {-1, 0}, false},    // bands end at the vertices
        {2, {0, 0}, true},
    };
    for (const Case& c : cases) {
        auto line = Polyline({{0, 0}, {100, 0}, {100, 100}}, c.lineWidth);
        EXPECT_EQ(line->Hit(c.point.X, c.point.Y), c.hit)
            << "width " << int(c.lineWidth) << " at " << c.point.X << "," << c.point.Y;
    }
}

TEST(MapObjectHit, DiagonalBandUsesTruncatedCorners)
{
    // Direction (3,4)/5: the corners are offset by (2.4, 1.8) and truncate to
    // (2, -1), (-2, 1), (27, 41), (32, 38).
    auto line = Polyline({{0, 0}, {30, 40}}, 1);
    EXPECT_TRUE(line->Hit(15, 20));
    EXPECT_TRUE(line->Hit(17, 19));
    EXPECT_FALSE(line->Hit(18, 18));
    // 2.8 units from the segment, inside an exact band but past the truncated corner (-2, 1).
    EXPECT_FALSE(line->Hit(-2, 2));
}

TEST(MapObjectHit, LineOddCases)
{
    EXPECT_FALSE(Polyline({{5, 5}}, 1)->Hit(5, 5));
    EXPECT_FALSE(Polyline({{5, 5}, {5, 5}}, 1)->Hit(5, 5));  // a zero-length segment has no band
    // Fewer than three vertices make even an area a line with the 3-unit band.
    EXPECT_TRUE(Polyline({{0, 0}, {10, 0}}, 0)->Hit(5, 3));
    EXPECT_FALSE(Polyline({{0, 0}, {10, 0}}, 0)->Hit(5, 4));
}

TEST(MapObjectHit, AreaUsesTheEvenOddRule)
{
    // A five-pointed star drawn in one stroke: its centre is covered twice
    // and is therefore outside; the tips are inside.
    auto star = Polyline({{0, -100}, {59, 81}, {-95, -31}, {95, -31}, {-59, 81}});
    EXPECT_FALSE(star->Hit(0, 0));
    EXPECT_TRUE(star->Hit(0, -80));
    EXPECT_TRUE(star->Hit(-80, -29));
    EXPECT_FALSE(star->Hit(-80, 40));  // inside the box, outside the star

    auto triangle = Polyline({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(triangle->Hit(8, 2));
    EXPECT_FALSE(triangle->Hit(2, 8));
    EXPECT_TRUE(triangle->Hit(5, 5));    // on the outline
    EXPECT_TRUE(triangle->Hit(10, 10));
    EXPECT_FALSE(triangle->Hit(11, 5));
}

TEST(MapObjectHit, BoxesIncludeTheirEdges)
{
    for (int32_t type : {ObjectBitmap, ObjectSymbolRef}) {
        auto object = MakeRef<TMapObject>(type, nullptr, nullptr, nullptr);
        object->SetPosition(10, 20);
        object->SetWidth(5);
        object->SetHeight(4);
        EXPECT_TRUE(object->Hit(10, 20)) << type;
        EXPECT_TRUE(object->Hit(15, 24)) << type;
        EXPECT_FALSE(object->Hit(16, 24)) << type;
        EXPECT_FALSE(object->Hit(10, 19)) << type;
    }
}

TEST(MapObjectHit, SymbolListNeedsAFigureOfTheShownSymbol)
{
    auto object = MakeRef<TMapObject>(ObjectSymbolList, nullptr, nullptr, nullptr);
    TMapMarks* marks = object->PictList();
    marks->Item(marks->Add())->AddFigure(FigureRectangle, 2, 3, 10, 8, 0, 0, 0, 0, 0, 0, 1);
    object->SetPosition(100, 200);
    EXPECT_FALSE(object->Hit(104, 205));  // no symbol shown yet

    object->SetColor(0);  // shows symbol 0 and takes its extent (12, 11)
    EXPECT_EQ(object->Box(), (TBox{100, 200, 12, 11}));
    EXPECT_TRUE(object->Hit(104, 205));
    EXPECT_FALSE(object->Hit(101, 201));  // in the box, outside the rectangle
    EXPECT_FALSE(object->Hit(99, 205));
}

}  // namespace
}  // namespace kartolo
