// Pixels of lines, shapes, brushes, pens, clipping and rotation through QtCanvas.
#include <gtest/gtest.h>

#include <vector>

#include "CanvasPixels.h"
#include "platform/qt/QtCanvas.h"

namespace kartolo {
namespace {

using namespace kartolo::test;

class QtCanvasShapes : public ::testing::Test {
protected:
    QtCanvas canvas{24, 16};
    void SetUp() override { canvas.FillRect(0, 0, 24, 16, White); }
    std::string Part(int left, int top, int width, int height) const
    {
        return Picture(canvas.Image(), left, top, width, height);
    }
    TColor At(int x, int y) const { return ColorAt(canvas.Image(), x, y); }
};

TEST_F(QtCanvasShapes, LinesAndPolylinesLeaveOutTheirLastPixel)
{
    canvas.SetPen(TPen::Solid(1, Black));
    canvas.DrawLine(1, 1, 6, 1);
    canvas.DrawLine(8, 1, 8, 5);
    canvas.DrawLine(1, 3, 4, 6);
    canvas.DrawLine(20, 3, 20, 3);  // no length, nothing drawn
    canvas.SetPen(TPen::Solid(0, Black));
    const std::vector<TPoint> polyline = {{10, 1}, {14, 1}, {14, 4}};
    canvas.DrawPolyline(polyline);
    canvas.DrawPolyline(std::span(polyline).first(1));

    EXPECT_EQ(Part(0, 0, 16, 7),
              "................\n"
              ".#####..#.#####.\n"
              "........#.....#.\n"
              ".#......#.....#.\n"
              "..#.....#.......\n"
              "...#............\n"
              "................\n");
    EXPECT_EQ(At(20, 3), White);
}

TEST_F(QtCanvasShapes, RectanglesCoverLeftAndTopButNotRightAndBottom)
{
    canvas.SetPen(TPen::Solid(1, Black));
    canvas.SetBrush(TBrush::Solid(Red));
    canvas.DrawRectangle(1, 1, 6, 5);
    // Corners given the other way round are the same box.
    canvas.SetPen(TPen::None());
    canvas.DrawRectangle(13, 5, 8, 1);
    canvas.DrawRectangle(16, 1, 16, 5);  // empty
    // Without a pen only the interior, one pixel smaller, is filled.
    EXPECT_EQ(Part(0, 0, 17, 6),
              ".................\n"
              ".#####..rrrr.....\n"
              ".#rrr#..rrrr.....\n"
              ".#rrr#..rrrr.....\n"
              ".#####...........\n"
              ".................\n");

    // While a world transform is set the box keeps its right and bottom edges.
    canvas.FillRect(0, 0, 24, 16, White);
    canvas.SetRotation(0, 0, 1, 0);
    canvas.SetPen(TPen::Solid(1, Black));
    canvas.SetBrush(TBrush::Hollow());
    canvas.DrawRectangle(1, 1, 4, 3);
    EXPECT_EQ(Part(0, 0, 6, 5),
              "......\n"
              ".####.\n"
              ".#..#.\n"
              ".####.\n"
              "......\n");
}

TEST_F(QtCanvasShapes, EllipsesStayInsideTheirBox)
{
    canvas.SetPen(TPen::Solid(1, Black));
    canvas.SetBrush(TBrush::Solid(Red));
    canvas.DrawEllipse(2, 3, 14, 12);
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c != White; }), QRect(2, 3, 12, 9));
    EXPECT_EQ(At(8, 7), Red);
    EXPECT_EQ(At(2, 3), White);  // the corners lie outside the ellipse
}

TEST_F(QtCanvasShapes, PolygonsFillByTheAlternateRuleAndDrawTheirWholeOutline)
{
    // An outer square and an inner one run the same way: the alternate rule
    // leaves the inner square open where winding would fill it.
    const std::vector<TPoint> frame = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                       {3, 3}, {7, 3},  {7, 7},   {3, 7}};
    canvas.SetPen(TPen::None());
    canvas.SetBrush(TBrush::Solid(Black));
    canvas.DrawPolygon(frame);
    EXPECT_EQ(At(1, 5), Black);
    EXPECT_EQ(At(8, 1), Black);
    EXPECT_EQ(At(9, 9), Black);
    EXPECT_EQ(At(3, 3), White);
    EXPECT_EQ(At(5, 5), White);
    EXPECT_EQ(At(10, 10), White);

    const std::vector<TPoint> square = {{13, 1}, {20, 1}, {20, 8}, {13, 8}};
    canvas.SetPen(TPen::Solid(1, Blue));
    canvas.SetBrush(TBrush::Hollow());
    canvas.DrawPolygon(square);
    EXPECT_EQ(At(20, 8), Blue);
    EXPECT_EQ(At(13, 8), Blue);
    EXPECT_EQ(At(16, 4), White);
}

TEST_F(QtCanvasShapes, PatternBrushTilesFromItsOriginInItsTwoColours)
{
    // A 3 × 2 tile with only its top row's middle pixel set; the first stored
    // row is the bottom one.
    const std::vector<uint8_t> bits = {0x00, 0, 0, 0, 0x40, 0, 0, 0};
    canvas.SetPen(TPen::None());
    canvas.SetBackgroundMode(BackgroundMode::Transparent);  // patterns ignore it
    canvas.SetBrush(TBrush::Pattern(TMonoBits{3, 2, bits}, Red, Green, {3, 2}));
    const std::vector<TPoint> area = {{1, 1}, {13, 1}, {13, 7}, {1, 7}};
    canvas.DrawPolygon(area);
    EXPECT_EQ(Part(1, 1, 11, 5),
              "rrrrrrrrrrr\n"
              "grrgrrgrrgr\n"
              "rrrrrrrrrrr\n"
              "grrgrrgrrgr\n"
              "rrrrrrrrrrr\n");

    // An invalid raster fills nothing.
    canvas.SetBrush(TBrush::Pattern(TMonoBits{40, 2, bits}, Black, Black, {0, 0}));
    canvas.DrawRectangle(15, 1, 20, 5);
    EXPECT_EQ(At(16, 2), White);
}

TEST_F(QtCanvasShapes, HatchCrossesDiagonallyAndFillsItsGapsOnlyWhenOpaque)
{
    canvas.FillRect(0, 0, 24, 16, Green);
    canvas.SetPen(TPen::None());
    canvas.SetBrush(TBrush::DiagCross(Black));
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.DrawRectangle(0, 0, 9, 9);
    EXPECT_EQ(Part(0, 0, 8, 8),
              "#gggggg#\n"
              "g#gggg#g\n"
              "gg#gg#gg\n"
              "ggg##ggg\n"
              "ggg##ggg\n"
              "gg#gg#gg\n"
              "g#gggg#g\n"
              "#gggggg#\n");

    canvas.SetBackgroundMode(BackgroundMode::Opaque);
    canvas.SetBackgroundColor(Red);
    canvas.DrawRectangle(8, 8, 17, 17);
    EXPECT_EQ(Part(8, 8, 8, 2), "#rrrrrr#\nr#rrrr#r\n");
}

TEST_F(QtCanvasShapes, DottedPenIsThreeOnThreeOffAndItsGapsTakeAnOpaqueBackground)
{
    canvas.FillRect(0, 0, 24, 16, Green);
    canvas.SetPen(TPen::Dotted(Black));
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.DrawLine(0, 1, 16, 1);
    canvas.SetBackgroundMode(BackgroundMode::Opaque);
    canvas.SetBackgroundColor(Red);
    canvas.DrawLine(0, 3, 16, 3);
    // The grid's every tenth line: dotted black on a black background is solid.
    canvas.SetBackgroundColor(Black);
    canvas.DrawLine(0, 5, 16, 5);
    // Dots are for one-pixel pens only.
    canvas.SetPen(TPen{PenKind::Dot, 3, Blue});
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.DrawLine(2, 9, 14, 9);

    EXPECT_EQ(Part(0, 1, 17, 1), "###ggg###ggg###gg\n");
    EXPECT_EQ(Part(0, 3, 17, 1), "###rrr###rrr###rg\n");
    EXPECT_EQ(Part(0, 5, 17, 1), "################g\n");
    EXPECT_EQ(Part(2, 8, 13, 3), "bbbbbbbbbbbbb\nbbbbbbbbbbbbb\nbbbbbbbbbbbbb\n");
}

TEST_F(QtCanvasShapes, ArcsRunCounterClockwiseFromTheStartRay)
{
    canvas.SetPen(TPen::Solid(1, Black));
    // From the ray to the right to the ray upwards: the upper right quarter.
    canvas.DrawArc(1, 1, 14, 14, 14, 7, 7, 0);
    const QRect quarter = BoundsOf(canvas.Image(), [](TColor c) { return c == Black; });
    ASSERT_FALSE(quarter.isNull());
    EXPECT_GE(quarter.left(), 6);
    EXPECT_LE(quarter.bottom(), 8);
    EXPECT_GE(quarter.right(), 12);
    EXPECT_LE(quarter.top(), 2);

    // The other way round: the remaining three quarters.
    canvas.FillRect(0, 0, 24, 16, White);
    canvas.DrawArc(1, 1, 14, 14, 7, 0, 14, 7);
    const QRect rest = BoundsOf(canvas.Image(), [](TColor c) { return c == Black; });
    EXPECT_LE(rest.left(), 2);
    EXPECT_GE(rest.bottom(), 12);
    EXPECT_EQ(At(11, 2), White);
}

TEST_F(QtCanvasShapes, WidePensAreCentredOnTheirPixels)
{
    canvas.SetPen(TPen::Solid(3, Black));
    canvas.DrawLine(4, 5, 16, 5);
    // Rows 4 to 6 and round ends reaching one pixel past both points.
    EXPECT_EQ(Part(2, 3, 17, 5),
              ".................\n"
              ".###############.\n"
              ".###############.\n"
              ".###############.\n"
              ".................\n");
}

TEST_F(QtCanvasShapes, ClipsAreDevicePixelsAndReplaceEachOther)
{
    canvas.SetClipRect(2, 2, 6, 5);
    canvas.FillRect(0, 0, 24, 16, Red);
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Red; }), QRect(2, 2, 4, 3));

    const std::vector<TPoint> triangle = {{10, 2}, {18, 2}, {10, 10}};
    canvas.SetClipPolygon(triangle);
    canvas.FillRect(0, 0, 24, 16, Black);
    EXPECT_EQ(At(3, 3), Red);  // the rectangle no longer clips
    EXPECT_EQ(At(11, 3), Black);
    EXPECT_EQ(At(16, 8), White);
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Black; }), QRect(10, 2, 8, 8));

    // A clip set while a rotation is in place is not turned by it.
    canvas.SetRotation(0, 0, 0, 1);
    canvas.SetClipRect(20, 0, 24, 4);
    canvas.ResetTransform();
    canvas.FillRect(0, 0, 24, 16, Blue);
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Blue; }), QRect(20, 0, 4, 4));

    // Too few corners clip everything away.
    canvas.SetClipPolygon(std::span(triangle).first(2));
    canvas.FillRect(0, 0, 24, 16, Green);
    EXPECT_EQ(At(12, 3), Black);

    canvas.ResetClip();
    canvas.FillRect(0, 0, 24, 16, Green);
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c != Green; }), QRect());
}

TEST_F(QtCanvasShapes, RotationTurnsDrawingAboutItsCentre)
{
    canvas.SetPen(TPen::Solid(1, Black));
    canvas.SetRotation(10, 3, 0, 1);  // a quarter turn, x towards y
    canvas.DrawLine(10, 3, 16, 3);
    canvas.FillRect(12, 2, 14, 4, Red);  // x 12..13, y 2..3 → x 9..10, y 5..6
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Black; }), QRect(10, 3, 1, 6));
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Red; }), QRect(9, 5, 2, 2));

    canvas.ResetTransform();
    canvas.DrawLine(0, 12, 4, 12);
    EXPECT_EQ(Part(0, 12, 5, 1), "####.\n");
}

TEST_F(QtCanvasShapes, FarCoordinatesDrawTheirVisiblePart)
{
    canvas.SetPen(TPen::Solid(1, Black));
    canvas.DrawLine(-2000000000, 5, 2000000000, 5);
    EXPECT_EQ(Part(0, 5, 24, 1), "########################\n");
    // A slanting line keeps its direction however far its ends lie: y = x / 2 + 10.
    canvas.SetPen(TPen::Solid(1, Blue));
    canvas.DrawLine(-2000000000, -999999990, 2000000000, 1000000010);
    EXPECT_EQ(Part(8, 13, 5, 3), ".....\nbb...\n..bb.\n");
    canvas.SetPen(TPen::None());
    canvas.SetBrush(TBrush::Solid(Red));
    canvas.DrawRectangle(INT32_MIN, 8, INT32_MAX, 10);
    EXPECT_EQ(Part(0, 8, 24, 1), "rrrrrrrrrrrrrrrrrrrrrrrr\n");
}

}  // namespace
}  // namespace kartolo
