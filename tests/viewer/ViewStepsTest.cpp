#include <gtest/gtest.h>

#include "base/RecordingCanvas.h"
#include "viewer/core/CursorText.h"
#include "viewer/core/MapOverlay.h"
#include "viewer/core/ViewSteps.h"

namespace kartolo {
namespace {

TEST(ViewSteps, TheFittingScaleIsTheLargestItemThatHoldsTheContent)
{
    struct Case {
        TSize content;
        int32_t w, h;
        int32_t scale;
    } cases[] = {
        {{800, 600}, 800, 600, 100},     // exactly
        {{801, 600}, 800, 600, 50},      // one unit too wide for 100
        {{100, 100}, 800, 600, 400},     // small content: the largest item
        {{100000, 10}, 800, 600, 5},     // nothing fits: the smallest item
        {{0, 0}, 800, 600, 400},         // an empty page
        {{2000, 1500}, 800, 600, 25},    // 40 % would fit, but there is no such item
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleItems[FitScaleItem(c.content, c.w, c.h)], c.scale) << c.content.Width << "x" << c.content.Height;
}

TEST(ViewSteps, ArrowsPanByATenthOfTheView)
{
    EXPECT_EQ(PannedOrigin({100, 200}, 100, 800, 600, 1, 0), (TPoint{180, 200}));
    EXPECT_EQ(PannedOrigin({100, 200}, 50, 800, 600, 0, -1), (TPoint{100, 80}));
    EXPECT_EQ(PannedOrigin({INT32_MAX - 5, 0}, 5, 800, 600, 1, 0), (TPoint{INT32_MAX, 0}));  // clamped
}

TEST(ViewSteps, OnlyAWholeNumberInTheBoxsRangeIsATypedScale)
{
    EXPECT_EQ(TypedScale("150"), 150);
    EXPECT_EQ(TypedScale(" 5 "), 5);
    EXPECT_EQ(TypedScale("400"), 400);
    for (const char* bad : {"", "4", "401", "12a", "1.5", "-50", "abc", "99999999999"})
        EXPECT_FALSE(TypedScale(bad)) << bad;
}

TEST(ViewSteps, TheScaleBarShowsTheLongestRoundLengthThatFits)
{
    // 100 cm a unit at 100 %: a metre a pixel.
    EXPECT_EQ(ScaleBarFor(100, 100, 150).Metres, 100);
    EXPECT_EQ(ScaleBarFor(100, 100, 150).Pixels, 100);
    EXPECT_EQ(ScaleBarFor(100, 100, 250).Metres, 200);
    // 5 % of the same page: 20 m a pixel, 150 pixels hold 2 km at 100 px.
    EXPECT_EQ(ScaleBarFor(100, 5, 150).Metres, 2000);
    EXPECT_EQ(ScaleBarFor(100, 5, 150).Pixels, 100);
    // 10 cm a unit at 400 %: 40 pixels a metre.
    EXPECT_EQ(ScaleBarFor(10, 400, 150).Metres, 2);
    EXPECT_EQ(ScaleBarFor(10, 400, 150).Pixels, 80);
    EXPECT_EQ(ScaleBarFor(0, 100, 150).Pixels, 0);  // a page without Discret shows none
}

TEST(ViewSteps, TheScaleBarIsABarWithTicksAndItsLengthAbove)
{
    RecordingCanvas canvas(400, 300);
    TMapOverlay::DrawScaleBar(canvas, {2000, 100}, 10, 280);
    const auto lines = canvas.CallsOf(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Ints, (std::vector<int32_t>{10, 280, 110, 280}));
    const auto texts = canvas.CallsOf(CanvasOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "2 км");
    EXPECT_EQ(TMapOverlay::ScaleBarText(500), "500 м");
    EXPECT_EQ(TMapOverlay::ScaleBarText(2500), "2500 м");

    canvas.Clear();
    TMapOverlay::DrawScaleBar(canvas, {}, 10, 280);
    EXPECT_TRUE(canvas.CallsOf(CanvasOp::Line).empty());
}

}  // namespace
}  // namespace kartolo
