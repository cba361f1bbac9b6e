// Symbols figure by figure and decorated lines segment by segment.

#include <gtest/gtest.h>

#include <array>

#include "RenderFixture.h"
#include "render/DecoratedLine.h"
#include "render/SymbolPainter.h"

namespace kartolo {
namespace {

using test::Calls;
using test::OneFigureSymbol;

TEST(SymbolPainter, PenWidthsAndColoursFollowTheFigureKindAndMode)
{
    struct Case {
        TMarkFigure figure;
        SymbolMode mode;
        double scale;
        const char* pen;
        const char* brush;
    } cases[] = {
        // A hairline is left out of normal drawing, drawn in decorations.
        {{FigureLine, 0, 0, 10, 0, 0, 0, 0, 0, 0xFF, -1, 0}, SymbolMode::Normal, 100, "SetPen(None)", "SetBrush(Hollow)"},
        {{FigureLine, 0, 0, 10, 0, 0, 0, 0, 0, 0xFF, -1, 0}, SymbolMode::Decoration, 100, "SetPen(Solid,0,0x0000FF)",
         "SetBrush(Hollow)"},
        // Pen width 1 at scale 50 comes out 0: gone from a line, one pixel on a rectangle.
        {{FigureLine, 0, 0, 10, 0, 0, 0, 0, 0, 0xFF, -1, 1}, SymbolMode::Normal, 50, "SetPen(None)", "SetBrush(Hollow)"},
        {{FigureRectangle, 0, 0, 10, 5, 0, 0, 0, 0, 0xFF, 0xFF00, 1}, SymbolMode::Normal, 50,
         "SetPen(Solid,0,0x0000FF)", "SetBrush(Solid,0x00FF00)"},
        {{FigureEllipse, 0, 0, 10, 5, 0, 0, 0, 0, -1, -1, 3}, SymbolMode::Normal, 200, "SetPen(None)", "SetBrush(Hollow)"},
        {{FigureEllipse, 0, 0, 10, 5, 0, 0, 0, 0, 0, 0x123456, 3}, SymbolMode::Normal, 200, "SetPen(Solid,6,0x000000)",
         "SetBrush(Solid,0x123456)"},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(100, 100);
        DrawSymbol(*OneFigureSymbol(c.figure), canvas, 0, 0, c.scale, c.mode);
        ASSERT_GE(canvas.Calls().size(), 3u);
        EXPECT_EQ(canvas.Calls()[0].Describe(), c.pen) << c.figure.Kind;
        EXPECT_EQ(canvas.Calls()[1].Describe(), c.brush) << c.figure.Kind;
    }
}

TEST(SymbolPainter, EveryKindLandsOnTruncatedScaledPoints)
{
    // Offset (3, -1) at scale 150: x → trunc(1.5 × (3 + x)), y → trunc(1.5 × (y − 1)).
    struct Case {
        TMarkFigure figure;
        const char* call;
    } cases[] = {
        {{FigureLine, 1, 2, 4, 5, 0, 0, 0, 0, 0, 0, 1}, "Line(6,1,10,6)"},
        {{FigureRectangle, 1, 2, 4, 5, 0, 0, 0, 0, 0, 0, 1}, "Rectangle(6,1,10,6)"},
        {{FigureEllipse, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0, 1}, "Ellipse(4,-1,7,3)"},
        {{FigureQuad, 0, 0, 2, 0, 2, 2, 0, 2, 0, 0, 1}, "Polygon((4,-1),(7,-1),(7,1),(4,1))"},
        {{FigureTriangle, 0, 0, 2, 0, 2, 2, 9, 9, 0, 0, 1}, "Polygon((4,-1),(7,-1),(7,1))"},
        {{FigureArc, 0, 0, 4, 4, 4, 2, 2, 0, 0, 0, 1}, "Arc(4,-1,10,4,10,1,7,-1)"},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(100, 100);
        DrawSymbol(*OneFigureSymbol(c.figure), canvas, 3, -1, 150, SymbolMode::Normal);
        EXPECT_EQ(canvas.Calls().back().Describe(), c.call);
    }
}

TEST(SymbolPainter, UnknownFigureKindsDrawNothing)
{
    RecordingCanvas canvas(100, 100);
    DrawSymbol(*OneFigureSymbol({7, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 1}), canvas, 0, 0, 100, SymbolMode::Normal);
    EXPECT_TRUE(canvas.Calls().empty());
}

// A chain symbol of extent (6, 2): a rectangle from (0, 0) to (6, 2).
Ref<TMapMark> ChainSymbol() { return OneFigureSymbol({FigureRectangle, 0, 0, 6, 2, 0, 0, 0, 0, 0, 0xFF, 1}); }

std::vector<int32_t> RectangleLefts(const RecordingCanvas& canvas)
{
    std::vector<int32_t> lefts;
    for (const TCanvasCall& call : canvas.CallsOf(CanvasOp::Rectangle)) lefts.push_back(call.Ints[0]);
    return lefts;
}

TEST(DecoratedLine, CarryRunsTheChainOnIntoTheNextSegment)
{
    RecordingCanvas canvas(100, 100);
    const std::array<TPoint, 3> points{{{0, 0}, {10, 0}, {20, 0}}};
    DrawDecoratedLine(canvas, points, *ChainSymbol(), 100, true);
    // 0 and 6 on the first segment; 10 − 4, 10 + 2, 10 + 8 on the second.
    EXPECT_EQ(RectangleLefts(canvas), (std::vector<int32_t>{0, 6, 6, 12, 18}));
    EXPECT_EQ(Calls(canvas, CanvasOp::SetRotation),
              (std::vector<std::string>{"SetRotation(0,0,1,0)", "SetRotation(10,0,1,0)"}));
    // Band: B = 2, e1 = 1, e2 = 2, half height (2 + 2) ÷ 2 = 2.
    EXPECT_EQ(Calls(canvas, CanvasOp::SetClipPolygon),
              (std::vector<std::string>{"SetClipPolygon((-1,-2),(11,-2),(11,2),(-1,2))",
                                        "SetClipPolygon((9,-2),(21,-2),(21,2),(9,2))"}));
    // The symbols hang from y0 − B ÷ 2 and are drawn in constant-size mode
    // (scale 100, so the rectangle keeps its 6 × 2 pixels).
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Rectangle)[2].Describe(), "Rectangle(6,-1,12,1)");
    EXPECT_EQ(canvas.Calls().back().Op, CanvasOp::ResetTransform);
}

TEST(DecoratedLine, ScaledChainRoundsPitchAndOffsets)
{
    RecordingCanvas canvas(200, 200);
    const std::array<TPoint, 2> points{{{5, 10}, {35, 10}}};
    // Scale 150: pitch round(9) = 9, band round(3) = 3; e1 = 1, e2 = 3.
    DrawDecoratedLine(canvas, points, *ChainSymbol(), 150, false);
    // q = 5, 14, 23, 32: offsets round(q / 1.5) = 3, 9, 15, 21, and 9 / 1.5 = 6 for
    // y0 − B ÷ 2 = 9; drawn at scale 150: trunc(1.5 × 3) = 4, ...
    EXPECT_EQ(RectangleLefts(canvas), (std::vector<int32_t>{4, 13, 22, 31}));
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Rectangle)[0].Describe(), "Rectangle(4,9,13,12)");
    EXPECT_EQ(Calls(canvas, CanvasOp::SetClipPolygon)[0], "SetClipPolygon((4,7),(36,7),(36,13),(4,13))");
}

TEST(DecoratedLine, RotatedSegmentMapsItsBandThroughTheRotation)
{
    RecordingCanvas canvas(100, 100);
    const std::array<TPoint, 2> points{{{10, 10}, {10, 40}}};
    DrawDecoratedLine(canvas, points, *ChainSymbol(), 100, true);
    EXPECT_EQ(Calls(canvas, CanvasOp::SetRotation)[0], "SetRotation(10,10,0,1)");
    EXPECT_EQ(Calls(canvas, CanvasOp::SetClipPolygon)[0], "SetClipPolygon((12,9),(12,41),(8,41),(8,9))");
    EXPECT_EQ(RectangleLefts(canvas), (std::vector<int32_t>{10, 16, 22, 28, 34}));
}

TEST(DecoratedLine, ZeroLengthSegmentsKeepTheCarry)
{
    RecordingCanvas canvas(100, 100);
    const std::array<TPoint, 4> points{{{0, 0}, {10, 0}, {10, 0}, {20, 0}}};
    DrawDecoratedLine(canvas, points, *ChainSymbol(), 100, true);
    EXPECT_EQ(RectangleLefts(canvas), (std::vector<int32_t>{0, 6, 6, 12, 18}));
    EXPECT_EQ(canvas.CallsOf(CanvasOp::SetRotation).size(), 2u);
}

TEST(DecoratedLine, SymbolThatScalesToNoPitchStillAdvances)
{
    // Extent (1, 1) at scale 40 rounds to a pitch of 0.
    RecordingCanvas canvas(100, 100);
    const std::array<TPoint, 2> points{{{0, 0}, {5, 0}}};
    DrawDecoratedLine(canvas, points, *OneFigureSymbol({FigureLine, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}), 40, false);
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Line).size(), 5u);
}

TEST(DecoratedLine, CopiesFarOutsideTheSurfaceAreSteppedOver)
{
    // A segment of 2 × 10^9 pixels whose only visible part is its start.
    RecordingCanvas canvas(100, 100);
    const std::array<TPoint, 3> points{{{0, 50}, {2000000000, 50}, {2000000000, 60}}};
    DrawDecoratedLine(canvas, points, *ChainSymbol(), 100, true);
    const std::vector<int32_t> lefts = RectangleLefts(canvas);
    ASSERT_FALSE(lefts.empty());
    EXPECT_LT(lefts.size(), 30u);
    EXPECT_EQ(lefts.front(), 0);
    EXPECT_EQ(lefts[1], 6);
    // The far segment lies wholly outside: no rotation, no clip for it.
    EXPECT_EQ(canvas.CallsOf(CanvasOp::SetRotation).size(), 1u);
}

}  // namespace
}  // namespace kartolo
