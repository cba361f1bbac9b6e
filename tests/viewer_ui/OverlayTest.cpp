/*
 * Checks what TMapOverlay::Paint draws over a page: two flags for the ends of a route search and
 * one GPS marker. The fixture makes a page inside its document, and the tests paint onto a
 * RecordingCanvas, which keeps each drawing call with the pen, brush and text state of that
 * moment. They then pick calls out by kind and compare positions in pixels. Calls add up from one
 * paint to the next, so a test that paints twice clears the record or looks for kinds not drawn
 * before.
 */
#include <gtest/gtest.h>

#include <optional>

#include "base/RecordingCanvas.h"
#include "model/MapDocument.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapComms.h"
#include "viewer/core/MapOverlay.h"

namespace kartolo {
namespace {

// A page at scale 200 whose view starts at map point (100, 50).
class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() : canvas(400, 300)
    {
        page = doc.Pages()->Page(doc.Pages()->Add());
        page->SetScale(200);
    }

    // A position left out becomes a null pointer; a given one is passed by the address of this
    // parameter, so it lives only until Paint returns.
    void Paint(const TMapCommNode* start, const TMapCommNode* end, std::optional<TGPSPosition> gps = {})
    {
        TMapOverlay::Paint(canvas, *page, 100, 50, start, end, gps ? &*gps : nullptr);
    }

    TMapDocument doc;
    TMapPage* page = nullptr;
    RecordingCanvas canvas;
};

TEST_F(OverlayTest, FlagsStandOnTheSearchEndPointsInRedAndBlue)
{
    TMapComms* level = page->CommLevels()->Layer(page->CommLevels()->Add());
    TMapComm* pipe = level->CommObject(level->Add());
    pipe->AddNode(110, 60);
    pipe->AddNode(99, 50);
    Paint(pipe->Node(0), pipe->Node(1));
    auto flags = canvas.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(flags.size(), 2u);
    // (110, 60) is 10 and 10 units into the view: 20 pixels each way at 200 %.
    EXPECT_EQ(flags[0].Points, (std::vector<TPoint>{{20, 20}, {20, 0}, {40, 5}, {20, 10}}));
    EXPECT_EQ(flags[0].State.Pen, TPen::Solid(3, 0x0000FF));
    // One unit left of the view: -2 pixels, not rounded towards the view.
    EXPECT_EQ(flags[1].Points, (std::vector<TPoint>{{-2, 0}, {-2, -20}, {18, -15}, {-2, -10}}));
    EXPECT_EQ(flags[1].State.Pen, TPen::Solid(3, 0xFF0000));

    // Without this the two flags painted above would still be in the record and the empty check
    // would fail.
    canvas.Clear();
    Paint(nullptr, nullptr);
    EXPECT_TRUE(canvas.CallsOf(CanvasOp::Polyline).empty());
}

TEST_F(OverlayTest, TheGPSMarkerShowsCourseAndSpeedAndRestoresTheSurface)
{
    canvas.SetTextColor(0x123456);
    canvas.SetBrush(TBrush::Solid(0x00FF00));
    const TCanvasState before = canvas.State();
    // The state is taken before this call, so the comparison at the end also relies on Clear
    // dropping the recorded calls but keeping colours and brush.
    canvas.Clear();

    TPoint origin = page->GeoToLinearCoord(0, 0);
    TPoint at = TMapOverlay::ScreenPoint(*page, 100, 50, origin.X, origin.Y);
    ASSERT_EQ(at, (TPoint{-200, -100}));
    // The speed of 42.9 is shown as 42: the fraction is cut off, not rounded up to 43.
    Paint(nullptr, nullptr, TGPSPosition{0, 0, 42.9f, 30});

    auto circle = canvas.CallsOf(CanvasOp::Ellipse);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].Ints, (std::vector<int32_t>{at.X - 10, at.Y - 10, at.X + 10, at.Y + 10}));
    EXPECT_EQ(circle[0].State.Pen, TPen::Solid(2, 0x0000FF));
    EXPECT_EQ(circle[0].State.Brush.Kind, BrushKind::Hollow);

    // 12 px along 30 degrees from (-200, -100): to (-194.0..., -110.39...),
    // truncated towards zero, not floored.
    auto course = canvas.CallsOf(CanvasOp::Line);
    ASSERT_EQ(course.size(), 1u);
    EXPECT_EQ(course[0].Ints, (std::vector<int32_t>{at.X, at.Y, at.X + 6, at.Y - 10}));
    EXPECT_EQ(course[0].State.Pen, TPen::Solid(3, 0xFF0000));

    auto speed = canvas.CallsOf(CanvasOp::Text);
    ASSERT_EQ(speed.size(), 1u);
    EXPECT_EQ(speed[0].Text, "42 км/ч");
    EXPECT_EQ(speed[0].Ints, (std::vector<int32_t>{at.X - 12, at.Y + 13}));
    EXPECT_EQ(speed[0].State.TextColor, 0x0000FF);
    EXPECT_EQ(speed[0].State.Background, BackgroundMode::Transparent);

    EXPECT_EQ(canvas.State(), before);
}

// A marker at latitude 0, longitude 0 before any fix would show a place
// where nobody is; a fix at exactly 0, 0 is still drawn.
TEST_F(OverlayTest, NoMarkerBeforeTheFirstFix)
{
    page->SetGeoReference(-56, 37);
    Paint(nullptr, nullptr);
    EXPECT_TRUE(canvas.CallsOf(CanvasOp::Ellipse).empty());
    EXPECT_TRUE(canvas.CallsOf(CanvasOp::Text).empty());

    // A default position is still a position, with speed 0, unlike the missing one above.
    Paint(nullptr, nullptr, TGPSPosition{});
    TPoint zero = page->GeoToLinearCoord(0, 0);
    TPoint at = TMapOverlay::ScreenPoint(*page, 100, 50, zero.X, zero.Y);
    auto circle = canvas.CallsOf(CanvasOp::Ellipse);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].Ints[0], at.X - 10);
    EXPECT_EQ(circle[0].Ints[1], at.Y - 10);
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Text)[0].Text, "0 км/ч");
}

}  // namespace
}  // namespace kartolo
