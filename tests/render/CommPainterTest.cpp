// Network drawing: lines, fill chains, symbols, node markers and captions.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "networks/CommFixture.h"
#include "networks/MapCommNode.h"
#include "render/CommPainter.h"

namespace kartolo {
namespace {

using test::Calls;
using test::CommFixture;

// Draws small networks into a canvas that records calls instead of painting, and compares the
// recorded descriptions as text. A test builds lines or symbols in a CommFixture, changes their
// properties and sends them through this helper, which shows a 200 × 100 view from origin (ox, oy)
// at scale s in percent. Since the canvas is new on each call, a test can alter an object and draw
// again without earlier calls mixing in. Caption tests pass the list through a filter for fonts
// and text; the others look at pens, shapes, rotations and clips.
std::vector<std::string> DrawLevels(CommFixture& f, int32_t s, int32_t ox = 0, int32_t oy = 0)
{
    RecordingCanvas canvas(200, 100);
    DrawCommLevels(*f.levels, canvas, ox, oy, s, 200, 100, nullptr);
    return canvas.Descriptions();
}

std::vector<std::string> Texts(const std::vector<std::string>& calls)
{
    std::vector<std::string> texts;
    for (const std::string& c : calls)
        if (c.rfind("Text(", 0) == 0 || c.rfind("SetFont(", 0) == 0) texts.push_back(c);
    return texts;
}

TEST(CommCaption, AlignmentMovesTheStartAlongAndAcrossTheReferenceSegment)
{
    // Along the segment 0x0 centres the text, (100 − 16) / 2 = 42, 0x5 starts it at 0, 0xA ends it
    // at 100, so it starts at 84, and 0xF leaves it at the segment's start with no shift across
    // either. The font is set twice: unturned to measure the text, then with the segment's angle
    // to draw it. From (0, 0) to (30, 40) that angle is 53.1° downwards, hence −531 tenths of a
    // degree.
    struct Case {
        std::vector<TPoint> nodes;
        uint8_t align;
        int32_t scale;
        std::vector<std::string> expected;
    } cases[] = {
        // "ab" measures 16 pixels at cell 16; the segment is 100 long.
        {{{0, 0}, {100, 0}}, 0x0, 100, {"SetFont(Caption,16,0)", "SetFont(Caption,16,0)", "Text(42,-10,\"ab\")"}},
        {{{0, 0}, {100, 0}}, 0x5, 100, {"SetFont(Caption,16,0)", "SetFont(Caption,16,0)", "Text(0,-20,\"ab\")"}},
        {{{0, 0}, {100, 0}}, 0xA, 100, {"SetFont(Caption,16,0)", "SetFont(Caption,16,0)", "Text(84,2,\"ab\")"}},
        {{{0, 0}, {100, 0}}, 0xF, 100, {"SetFont(Caption,16,0)", "SetFont(Caption,16,0)", "Text(0,0,\"ab\")"}},
        // Taken from left to right whatever the node order.
        {{{100, 0}, {0, 0}}, 0xF, 100, {"SetFont(Caption,16,0)", "SetFont(Caption,16,0)", "Text(0,0,\"ab\")"}},
        {{{0, 0}, {30, 40}}, 0xF, 100, {"SetFont(Caption,16,0)", "SetFont(Caption,16,-531)", "Text(0,0,\"ab\")"}},
        // Shifts across are map units, scaled: 10 units are 20 pixels at 200.
        {{{0, 0}, {50, 0}}, 0x0, 200, {"SetFont(Caption,32,0)", "SetFont(Caption,32,0)", "Text(34,-20,\"ab\")"}},
    };
    for (const Case& c : cases) {
        CommFixture f;
        TMapComm* line = f.Line(0, {c.nodes[0], c.nodes[1]});
        line->SetWidth(4);
        line->SetCaptionAlign(c.align);
        line->SetCaptionColor(0x0000AA);
        line->Params()->SetText(CommObjectParam::Caption, "ab");
        // The alignment goes out as int because a uint8_t would be printed as a character.
        EXPECT_EQ(Texts(DrawLevels(f, c.scale)), c.expected) << int(c.align);
    }
}

TEST(CommCaption, SymbolObjectsUseTheMiddleOfTheirBox)
{
    CommFixture f;
    // Placed at (10, 20), the 20 × 10 symbol has the box (10, 20)–(30, 30); its two middle lines
    // serve as reference segments, chosen by the caption node.
    TMapComm* symbol = f.Symbol(0, f.RectangleSymbol(0, 0, 20, 10), {{10, 20}});
    symbol->Params()->SetText(CommObjectParam::Caption, "ab");
    // Horizontal through (10, 25)-(30, 25): centred 2 along, 8 + 2 above;
    // 25 − 10 × 100 × 0.01 is 14.99999999999999998 in extended precision.
    EXPECT_EQ(Texts(DrawLevels(f, 100)).back(), "Text(12,14,\"ab\")");
    // Vertical through (20, 20)-(20, 30), turned by −90°.
    symbol->SetCaptionNode(1);
    // 0xF shifts nothing, so the expected point is the upper end of the vertical line itself.
    symbol->SetCaptionAlign(0xF);
    const std::vector<std::string> texts = Texts(DrawLevels(f, 100));
    EXPECT_EQ(texts, (std::vector<std::string>{"SetFont(Caption,16,0)", "SetFont(Caption,16,-900)", "Text(20,20,\"ab\")"}));
}

TEST(CommCaption, EmptyTextOrTooSmallACellDrawsNoCaption)
{
    CommFixture f;
    TMapComm* line = f.Line(0, {{0, 0}, {100, 0}});
    // Without text the painter does not even set a font to measure with.
    EXPECT_TRUE(Texts(DrawLevels(f, 100)).empty());
    line->Params()->SetText(CommObjectParam::Caption, "ab");
    line->SetCaptionSize(8);  // 4 pixels at scale 50
    const std::vector<std::string> texts = Texts(DrawLevels(f, 50));
    EXPECT_EQ(texts, std::vector<std::string>{"SetFont(Caption,4,0)"});  // measured, not drawn
}

TEST(CommCaption, CaptionNodePastTheLastSegmentTakesTheLastSegment)
{
    CommFixture f;
    TMapComm* line = f.Line(0, {{0, 0}, {50, 0}, {50, 80}});
    line->SetCaptionNode(7);
    line->SetCaptionAlign(0xF);
    line->Params()->SetText(CommObjectParam::Caption, "ab");
    // The first segment would give (0, 0). The last one, (50, 0)–(50, 80), is vertical, so neither
    // end is further left, and its caption starts at the lower end.
    EXPECT_EQ(Texts(DrawLevels(f, 100)).back(), "Text(50,80,\"ab\")");
}

TEST(CommLine, SolidPenOrAChainOfTheFillSymbolWhenItIsTallerThanFourPixels)
{
    CommFixture f;
    TMapComm* line = f.Line(0, {{0, 10}, {60, 10}});
    line->SetColor(0x00FF00);
    line->SetWidth(3);
    EXPECT_EQ(DrawLevels(f, 100), (std::vector<std::string>{"SetPen(Solid,3,0x00FF00)", "Polyline((0,10),(60,10))"}));
    line->SetFillMarkIndex(f.RectangleSymbol(0, 0, 10, 4));  // 4 high
    EXPECT_EQ(DrawLevels(f, 100)[1], "Polyline((0,10),(60,10))");
    // At 150 percent the symbol is 4 × 1.5 = 6 pixels high, so the chain replaces the polyline.
    // Its rotation is centred on the line's start, (0, 10 × 1.5), with direction (1, 0) for a
    // level line, and the clip is set once, to the whole view.
    const std::vector<std::string> chained = DrawLevels(f, 150);
    EXPECT_NE(std::find(chained.begin(), chained.end(), "SetRotation(0,15,1,0)"), chained.end());
    EXPECT_EQ(std::count(chained.begin(), chained.end(), "SetClipRect(0,0,200,100)"), 1);
    EXPECT_EQ(std::count_if(chained.begin(), chained.end(), [](const std::string& c) { return c.rfind("Polyline", 0) == 0; }),
              0);
}

TEST(CommLine, SourceAndUnboundBoundNodesGetMarkers)
{
    CommFixture f;
    TMapComm* line = f.Line(0, {{10, 10}, {40, 10}, {70, 10}, {90, 10}});
    line->SetColor(0x123456);
    line->Node(0)->SetFlags(CommNodeFlag::Source | CommNodeFlag::Active);
    line->Node(1)->SetFlags(CommNodeFlag::Bound);
    line->Node(2)->SetFlags(CommNodeFlag::Bound | CommNodeFlag::Active);
    line->Node(2)->SetBinding(0, 0);  // bound to a map object: its colour shows instead
    line->Node(3)->SetFlags(CommNodeFlag::Source);
    const std::vector<std::string> calls = DrawLevels(f, 100);
    // The first two calls are the line's own pen and polyline. Markers reach 5 pixels to either
    // side of their node and share one pen in the line's colour; the brush tells a source from a
    // bound node and, for sources, active from inactive. Node 2 has a binding and gets no marker.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 2, calls.end()),
              (std::vector<std::string>{"SetPen(Solid,1,0x123456)", "SetBrush(Solid,0x0000FF)", "Ellipse(5,5,15,15)",
                                        "SetBrush(Solid,0x005F00)", "Ellipse(35,5,45,15)", "SetBrush(Solid,0x00005F)",
                                        "Ellipse(85,5,95,15)"}));
}

TEST(CommObjects, TooFewNodesCullingAndLevelSwitches)
{
    CommFixture f;
    f.Line(0, {{10, 10}});
    EXPECT_TRUE(DrawLevels(f, 100).empty());
    f.Symbol(0, f.RectangleSymbol(0, 0, 6, 6), {{20, 30}});
    // One node is enough for a symbol, unlike a line. The one-node line stays in the layer but
    // adds no calls to the later results.
    EXPECT_EQ(DrawLevels(f, 100).back(), "Rectangle(20,30,26,36)");
    EXPECT_EQ(DrawLevels(f, 50).back(), "Rectangle(10,15,13,18)");
    EXPECT_TRUE(DrawLevels(f, 100, 27, 0).empty());   // left of the view
    EXPECT_FALSE(DrawLevels(f, 100, 26, 0).empty());  // its right edge on the view's left edge
    EXPECT_FALSE(DrawLevels(f, 100, 0, 31).empty());
    // The symbol's bottom edge is at 36, so a view starting at 37 misses it, while one starting at
    // 31 still cuts through it.
    EXPECT_TRUE(DrawLevels(f, 100, 0, 37).empty());
    f.levels->Layer(0)->SetHidden(true);
    EXPECT_TRUE(DrawLevels(f, 100).empty());
    // Hidden is taken back first so that the last check depends on Visible alone; either switch is
    // enough to suppress the layer.
    f.levels->Layer(0)->SetHidden(false);
    f.levels->Layer(0)->SetVisible(false);
    EXPECT_TRUE(DrawLevels(f, 100).empty());
}

}  // namespace
}  // namespace kartolo
