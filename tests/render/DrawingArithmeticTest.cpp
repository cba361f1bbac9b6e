// The drawing conversions in extended precision: the cases where doubles put
// a pixel elsewhere, through the painters and as a table of the conversions.

#include <gtest/gtest.h>

#include <random>

#include <algorithm>

#include "RenderFixture.h"
#include "networks/CommFixture.h"
#include "render/CommPainter.h"
#include "render/ObjectPainter.h"
#include "render/RenderMath.h"

namespace kartolo {
namespace {

using test::Calls;
using test::RenderMap;

TEST(DrawingArithmetic, ConstSizeSymbolReferenceAtAWholeOriginIsNotShifted)
{
    // A reference at (50, 60) to a 20 × 8 library symbol, kept at its
    // natural size, viewed from (16, 26) at scale 100: sx = 50, sy = 60, and
    // the library object is drawn from trunc(16.00…02 − 50) = −33 (doubles
    // give −34, and the symbol lands a pixel right and down).
    RenderMap map;
    const int list = map.LibrarySymbolList({{10, 5}, {20, 8}});
    TMapObject* ref = map.Add(ObjectSymbolRef);
    ref->SetPosition(50, 60);
    ref->SetMarkIndex(list);
    ref->SetColor(0x01000000);
    ref->SetConstSize(true);
    ASSERT_EQ(ref->Width(), 20);
    RecordingCanvas canvas(200, 200);
    ASSERT_EQ(DrawObject(*ref, canvas, 16, 26, 100, 200, 200), 1);
    EXPECT_EQ(Calls(canvas, CanvasOp::Rectangle), std::vector<std::string>{"Rectangle(33,33,53,41)"});
}

TEST(DrawingArithmetic, NegativeCentredCornerTruncatesTowardsZero)
{
    // cx = trunc(100 × (10 − 13 + 4) × 0.01 − 4) = trunc(−2.99…98) = −2.
    RenderMap map;
    TMapObject* o = map.Add(ObjectSymbolList);
    o->PictList()->Item(o->PictList()->Add())->AddFigure(FigureRectangle, 0, 0, 8, 8, 0, 0, 0, 0, 0, 0xFF, 1);
    o->SetColor(0);
    o->SetPosition(10, 10);
    o->SetConstSize(true);
    ASSERT_EQ(o->Width(), 8);
    RecordingCanvas canvas(100, 100);
    ASSERT_EQ(DrawObject(*o, canvas, 13, 13, 100, 100, 100), 1);
    EXPECT_EQ(Calls(canvas, CanvasOp::Rectangle), std::vector<std::string>{"Rectangle(-2,-2,6,6)"});
}

TEST(DrawingArithmetic, DecorationAtExactlyTwoPixelsIsDrawn)
{
    // A railway symbol 4 high at scale 50: 4 × 50 × 0.01 = 2.00…04 > 2.
    RenderMap map;
    const int rail = map.LibrarySymbolList({{6, 4}});
    TMapObject* line = map.Polyline({{0, 10}, {200, 10}}, 3, 0);
    line->SetMarkIndex(rail);
    for (const auto& [d, decorated] : {std::pair{50.0, true}, std::pair{49.0, false}}) {
        RecordingCanvas canvas(100, 100);
        ASSERT_EQ(DrawObject(*line, canvas, 0, 0, d, 100, 100), 1);
        EXPECT_EQ(canvas.CallsOf(CanvasOp::SetRotation).empty(), !decorated) << d;
    }
}

TEST(DrawingArithmetic, NetworkCaptionShiftTruncatesTheExtendedSum)
{
    // Line (0, 50)–(100, 50), centred above: y = trunc(50 − 10 × 100 × 0.01)
    // = trunc(39.99…98) = 39.
    test::CommFixture f;
    TMapComm* line = f.Line(0, {{0, 50}, {100, 50}});
    line->SetWidth(4);
    line->SetCaptionAlign(0x0);
    line->Params()->SetText(CommObjectParam::Caption, "ab");
    RecordingCanvas canvas(200, 100);
    DrawCommLevels(*f.levels, canvas, 0, 0, 100, 200, 100, nullptr);
    EXPECT_EQ(Calls(canvas, CanvasOp::Text), std::vector<std::string>{"Text(42,39,\"ab\")"});
}

TEST(DrawingArithmetic, FillSymbolOfExactlyFourPixelsGivesWayToTheLine)
{
    // The extended product 4.00…08 is more than 4, but a fill "4 pixels high
    // or less" draws the plain line; one percent more and it is chained.
    for (const auto& [scale, chained] : {std::pair{100, false}, std::pair{101, true}, std::pair{200, true}}) {
        test::CommFixture f;
        TMapComm* line = f.Line(0, {{0, 10}, {60, 10}});
        line->SetWidth(3);
        line->SetFillMarkIndex(f.RectangleSymbol(0, 0, 10, 4));
        RecordingCanvas canvas(200, 100);
        DrawCommLevels(*f.levels, canvas, 0, 0, scale, 200, 100, nullptr);
        EXPECT_EQ(canvas.CallsOf(CanvasOp::Polyline).empty(), chained) << scale;
        EXPECT_EQ(canvas.CallsOf(CanvasOp::SetRotation).empty(), !chained) << scale;
    }
}

TEST(DrawingArithmetic, ConversionsNextToAnIntegerFollowTheExtendedResult)
{
    struct Truncated {
        double d;
        int64_t v, sub;
        int32_t expected;
    } truncated[] = {
        {100, 1, 4, -2},      // doubles: −3
        {100, 16, 50, -33},   // doubles: −34
        {200, 3, 7, 0},       // 6.00…01 − 7: doubles −1
        {100, 29, 30, 0},     // doubles −1
        {100, -5, 0, -5},     // −5.00…01 truncates to −5
        {300, -1, -3, 0},     // −3.00…01 + 3
        {100, 7, 0, 7},
        {50, 3, 0, 1},        // 1.5: far from an integer
        {50, -3, 0, -1},
        {5, 19, 0, 0},        // 0.95
        {5, 20, 0, 1},        // 1.00…02
        {5, -20, 0, -1},
        {float(1000.0 / 3), 3, 0, 10},  // the float scale of a printed region
    };
    for (const Truncated& t : truncated)
        EXPECT_EQ(TruncScaled(t.d, t.v, t.sub), t.expected) << t.d << " × " << t.v << " − " << t.sub;

    // At whole scales the integer path and the extended product agree on
    // every value, next to an integer or not, on both sides of zero.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 200000; ++i) {
        const double d = double(std::uniform_int_distribution<int>(1, i % 3 == 0 ? 20000 : 400)(rng));
        const int64_t v = i % 2 == 0 ? std::uniform_int_distribution<int64_t>(-5000, 5000)(rng) * 50
                                     : std::uniform_int_distribution<int64_t>(-(int64_t(1) << 32) + 1, (int64_t(1) << 32) - 1)(rng);
        const int32_t extended = render_math::TruncExtended(ScaledExact(d, v));
        ASSERT_EQ(TruncScaled(d, v), extended) << d << " × " << v;
    }

    struct Shifted {
        int64_t a;
        double d;
        int64_t v;
        int32_t expected;
    } shifted[] = {
        {50, 100, -10, 39},  // doubles: 40
        {25, 100, -10, 14},  // doubles: 15
        {-5, 100, 10, 5},
        {0, 100, 10, 10},
        {-10, 100, 10, 0},   // 0.00…02
        {-11, 100, 10, 0},   // −0.99…98
    };
    for (const Shifted& s : shifted) EXPECT_EQ(TruncShifted(s.a, s.d, s.v), s.expected) << s.a << " + " << s.v;

    struct Compared {
        double d;
        int64_t v;
        double limit;
        bool orEqual, expected;
    } compared[] = {
        {100, 2, 2, false, true},  // doubles: 2 is not more than 2
        {50, 4, 2, false, true},
        {99, 2, 2, false, false},
        {200, 1, 2, true, true},
        {199, 1, 2, true, false},
        {100, 3, 2, false, true},
    };
    for (const Compared& c : compared)
        EXPECT_EQ(ScaledAbove(c.d, c.v, c.limit, c.orEqual), c.expected) << c.d << " × " << c.v;

    EXPECT_EQ(ViewUnits(1024, 5), 20480);
    EXPECT_EQ(ViewUnits(100, 30), 333);
}

}  // namespace
}  // namespace kartolo
