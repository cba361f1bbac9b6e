// Map objects painted through QPainter: what the pixels look like.

#include <gtest/gtest.h>

#include "CanvasPixels.h"
#include "platform/qt/QtCanvas.h"
#include "render/ObjectPainter.h"
#include "render/RenderFixture.h"

namespace kartolo {
namespace {

using namespace kartolo::test;

// Rows bottom-up, each padded to a 32-bit word.
std::vector<uint8_t> Rows8(std::initializer_list<uint8_t> topDown)
{
    std::vector<uint8_t> bits;
    // The last listed row is stored first: {0b10110001, 0b01001110} becomes 4E 00 00 00 B1 00 00
    // 00. One byte a row limits this to bitmaps at most 8 pixels wide.
    for (auto row = std::rbegin(topDown); row != std::rend(topDown); ++row) bits.insert(bits.end(), {*row, 0, 0, 0});
    return bits;
}

TEST(RenderPixels, BitmapObjectSetsItsBitsInItsColourAndLeavesClearBitsAlone)
{
    RenderMap map;
    TMapObject* o = map.Add(ObjectBitmap);
    o->SetBitmap(8, 2, Rows8({0b10110001, 0b01001110}));
    o->SetPosition(4, 1);
    o->SetColor(Blue);
    QtCanvas canvas(16, 4);
    // The background changes at column 8, under the bitmap, which covers columns 4 to 11, so its
    // clear bits must let both red and white through.
    canvas.FillRect(0, 0, 8, 4, Red);
    canvas.FillRect(8, 0, 16, 4, White);
    ASSERT_EQ(DrawObject(*o, canvas, 0, 0, 100, 16, 4), 1);
    EXPECT_EQ(Picture(canvas.Image(), 0, 0, 16, 4),
              "rrrrrrrr........\n"
              "rrrrbrbb...b....\n"
              "rrrrrbrrbbb.....\n"
              "rrrrrrrr........\n");
}

TEST(RenderPixels, PatternFillStartsItsTilesAtTheFirstPoint)
{
    RenderMap map;
    TMapObject* pattern = map.Add(ObjectBitmap, map.doc->MapMarks());
    pattern->SetBitmap(4, 4, Rows8({0b10000000, 0, 0, 0}));
    TMapObject* area = map.Polyline({{5, 3}, {25, 3}, {25, 15}, {5, 15}}, 0, Green);
    // Index 0 is the 4 × 4 bitmap just added to the map's marks. Its set bit takes ColorA, its
    // clear bits the area's own green.
    area->SetMarkIndex(0);
    area->SetColorA(Blue);
    QtCanvas canvas(30, 20);
    canvas.FillRect(0, 0, 30, 20, White);
    ASSERT_EQ(DrawObject(*area, canvas, 0, 0, 100, 30, 20), 1);
    // Tiles start at (5, 3), so blue falls on columns 9 and 13 and rows 7 and 11. The excerpt
    // begins at (6, 4), which makes these its columns and rows 3 and 7; tiles counted from the
    // canvas corner would land elsewhere.
    EXPECT_EQ(Picture(canvas.Image(), 6, 4, 8, 8),
              "gggggggg\n"
              "gggggggg\n"
              "gggggggg\n"
              "gggbgggb\n"
              "gggggggg\n"
              "gggggggg\n"
              "gggggggg\n"
              "gggbgggb\n");
}

TEST(RenderPixels, SelectedAreaIsHatchedOverWhatLiesBelowWithRedVertexMarks)
{
    RenderMap map;
    TMapObject* area = map.Polyline({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, 0, Black);
    area->SetSelected(true);
    QtCanvas canvas(50, 50);
    canvas.FillRect(0, 0, 50, 50, White);
    ASSERT_EQ(DrawObject(*area, canvas, 0, 0, 100, 50, 50), 1);
    EXPECT_EQ(Picture(canvas.Image(), 9, 9, 6, 6),
              "#....#\n"
              ".#..#.\n"
              "..##..\n"
              "..##..\n"
              ".#..#.\n"
              "#....#\n");
    EXPECT_EQ(ColorAt(canvas.Image(), 40, 40), Red);
    // Column 42 is outside the area, whose right edge is at 40, so the mark reaches past the
    // outline; at (45, 45) it has ended.
    EXPECT_EQ(ColorAt(canvas.Image(), 42, 38), Red);
    EXPECT_EQ(ColorAt(canvas.Image(), 45, 45), White);
}

}  // namespace
}  // namespace kartolo
