// Drawing single map objects: visibility, each type, selection marks and captions.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "base/Cp1251.h"
#include "render/ObjectPainter.h"

namespace kartolo {
namespace {

using test::Calls;
using test::RenderMap;

// Paints single map objects into a recording canvas and compares the calls it saw, written as
// text, with calls worked out by hand. An object built in a RenderMap goes through DrawObject with
// a view origin in map units and a scale in percent, and comes back as descriptions in drawing
// order. DrawObject's own answer, 1 for drawn and 0 for skipped, leaves through the optional
// pointer. Tests that need the canvas state or one kind of call keep their own canvas and call
// DrawObject directly.
std::vector<std::string> Draw(const TMapObject& o, double d, int32_t ox = 0, int32_t oy = 0, int* result = nullptr)
{
    RecordingCanvas canvas(100, 100);
    const int drawn = DrawObject(o, canvas, ox, oy, d, 100, 100);
    if (result) *result = drawn;
    return canvas.Descriptions();
}

// A box is drawn when it touches the view, edges included, and its longer side reaches 2 pixels
// after scaling. For a side of 4 at scale 49 that is 4 × 49 / 100 = 1.96, so the object is
// skipped.
TEST(ObjectVisibility, BoxAgainstTheViewAndTheTwoPixelRule)
{
    struct Case {
        int32_t x, y, width, height;
        double d;
        int expected;
    } cases[] = {
        {10, 10, 1, 1, 100, 0},    // 1 pixel both ways
        {10, 10, 1, 1, 200, 1},    // 2 pixels
        {10, 10, 1, 5, 40, 1},     // 0.4 × 2 pixels: one direction is enough
        {10, 10, 4, 4, 49, 0},     // 1.96 pixels
        {100, 0, 10, 10, 100, 1},  // left edge on the view's right edge
        {101, 0, 10, 10, 100, 0},
        {0, 100, 10, 10, 100, 1},
        {0, 101, 10, 10, 100, 0},
        {-10, 0, 10, 10, 100, 1},  // right edge on the view's left edge
        {-11, 0, 10, 10, 100, 0},
        {0, -11, 10, 10, 100, 0},
        {200, 0, 10, 10, 50, 1},   // the view is 200 map units wide at scale 50
        {201, 0, 10, 10, 50, 0},
    };
    for (const Case& c : cases) {
        RenderMap map;
        TMapObject* o = map.Bitmap(c.x, c.y, c.width, c.height, 0xFF);
        // Starts at a value DrawObject is not expected to return, so a result that was never
        // written fails the comparison.
        int result = -1;
        const std::vector<std::string> calls = Draw(*o, c.d, 0, 0, &result);
        EXPECT_EQ(result, c.expected) << c.x << ',' << c.y << ' ' << c.width << 'x' << c.height << " at " << c.d;
        // The answer and the canvas must agree: a skipped object may not leave even a pen or brush
        // change behind.
        EXPECT_EQ(calls.empty(), c.expected == 0);
    }
}

TEST(ObjectVisibility, HiddenObjectsAndOneVertexPolylinesDrawNothingNotEvenTheCaption)
{
    RenderMap map;
    TMapObject* hidden = map.Bitmap(10, 10, 20, 20, 0xFF);
    // The caption gives both objects something to draw apart from their shape, so an empty canvas
    // proves that the caption is held back too.
    hidden->Params()->SetText(MapObjectParam::Caption, "x");
    hidden->SetShown(false);
    TMapObject* dot = map.Polyline({{10, 10}}, 0, 0xFF);
    // At scale 100 this is a box of 20 × 20 pixels inside the view, so the zero result has to come
    // from the vertex count and not from the two-pixel rule.
    dot->SetWidth(20), dot->SetHeight(20);  // passes the box test all the same
    dot->Params()->SetText(MapObjectParam::Caption, "x");
    for (const TMapObject* o : {hidden, dot}) {
        int result = -1;
        EXPECT_TRUE(Draw(*o, 100, 0, 0, &result).empty());
        EXPECT_EQ(result, 0);
    }
}

// The cell height is 16 at scale 100 and shrinks with the scale, and so does the offset: (20 + 4,
// 30 + 2) at 50 gives (12, 16). With a constant size the font and the offset (4, 2) stay in pixels
// and are added to the box's corner, so (1, 3) becomes (5, 5).
TEST(ObjectCaption, CellHeightFollowsTheScaleUnlessTheObjectKeepsItsSize)
{
    struct Case {
        bool constSize;
        double d;
        const char* font;
        const char* text;  // nullptr: no text drawn
    } cases[] = {
        {false, 100, "SetFont(Caption,16,900)", "Text(24,32,\"Дом\")"},
        {false, 50, "SetFont(Caption,8,900)", "Text(12,16,\"Дом\")"},
        {false, 25, nullptr, nullptr},  // 4 pixels: too small
        // The box starts at its centre less half its size: (1, 3) at 25, (95, 135) at 400.
        {true, 25, "SetFont(Caption,16,900)", "Text(5,5,\"Дом\")"},
        {true, 400, "SetFont(Caption,16,900)", "Text(99,137,\"Дом\")"},
    };
    for (const Case& c : cases) {
        RenderMap map;
        TMapObject* o = map.Bitmap(20, 30, 10, 10, 0xFF);
        o->SetCaptionX(4), o->SetCaptionY(2), o->SetCaptionOrientation(900), o->SetCaptionColor(0x00AA00);
        o->SetConstSize(c.constSize);
        o->Params()->SetText(MapObjectParam::Caption, Cp1251::FromUtf8("Дом"));
        RecordingCanvas canvas(200, 200);
        // The object counts as drawn even where its caption is dropped: 10 units at scale 25 are
        // 2.5 pixels, enough for the bitmap while the text is too small.
        ASSERT_EQ(DrawObject(*o, canvas, 0, 0, c.d, 200, 200), 1) << c.d;
        const std::vector<std::string> texts = Calls(canvas, CanvasOp::Text);
        if (!c.text) {
            EXPECT_TRUE(texts.empty()) << c.d;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], c.text);
        // Comparing the whole list also proves that the font is set just once for a caption.
        EXPECT_EQ(Calls(canvas, CanvasOp::SetFont), std::vector<std::string>{c.font});
        // A recorded call carries the canvas state at the moment it was made, so colour and
        // background mode are checked as they were for the text itself.
        const TCanvasCall text = canvas.CallsOf(CanvasOp::Text)[0];
        EXPECT_EQ(text.State.TextColor, 0x00AA00);
        EXPECT_EQ(text.State.Background, BackgroundMode::Transparent);
    }
}

// The origin is subtracted before scaling: x = (10 + 10) × 50 / 100 = 10, and 40 × 8 units become
// 20 × 4 pixels. Colours hold red in the low byte, which makes 0xFF0000 blue. The frame follows
// the raster so that it stays visible on top.
TEST(BitmapObject, StretchedIntoItsScaledBoxWithABlueFrameWhenSelected)
{
    RenderMap map;
    TMapObject* o = map.Bitmap(10, 20, 40, 8, 0x00FF00);
    EXPECT_EQ(Draw(*o, 50, -10, 0), std::vector<std::string>{"MonoRaster(40x8,10,10,20,4,0x00FF00)"});
    o->SetSelected(true);
    EXPECT_EQ(Draw(*o, 50, -10, 0), (std::vector<std::string>{"MonoRaster(40x8,10,10,20,4,0x00FF00)",
                                                               "SetPen(Solid,1,0xFF0000)", "SetBrush(Hollow)",
                                                               "Rectangle(10,10,30,14)"}));
}

TEST(PolylineObject, AreaFillsSolidHatchedWhenSelectedOrWithTheLibraryPattern)
{
    RenderMap map;
    // This bitmap goes into the library and not into the layer. It is the first library entry,
    // which is why mark index 0 below means an 8 × 8 pattern.
    map.Bitmap(0, 0, 8, 8, 0, map.doc->MapMarks());
    const int listIndex = map.LibrarySymbolList({{10, 5}});
    // A line width of 0 turns the vertices into a filled area, drawn with Polygon instead of
    // Polyline.
    TMapObject* area = map.Polyline({{10, 10}, {50, 10}, {50, 40}}, 0, 0x0000FF);
    area->SetColorA(0xFF0000);
    const std::vector<std::string> solid = Draw(*area, 100);
    EXPECT_EQ(solid, (std::vector<std::string>{"SetBackgroundMode(Transparent)", "SetPen(Solid,0,0x0000FF)",
                                               "SetBrush(Solid,0x0000FF)", "Polygon((10,10),(50,10),(50,40))"}));

    area->SetMarkIndex(0);
    // Index 2 is the fill brush, after the background mode and the pen. Its last two numbers
    // follow the view origin in pixels, 5 × 200 / 100 = 10.
    EXPECT_EQ(Draw(*area, 200, 5, 5)[2], "SetBrush(Pattern,8x8,0x0000FF,0xFF0000,10,10)");
    // A fill that names no bitmap fills solid.
    area->SetMarkIndex(listIndex);
    EXPECT_EQ(Draw(*area, 100)[2], "SetBrush(Solid,0x0000FF)");

    area->SetSelected(true);
    const std::vector<std::string> selected = Draw(*area, 100);
    EXPECT_EQ(selected[2], "SetBrush(DiagCross,0x0000FF)");
    // Skips the four calls of the area itself. What remains are the vertex marks, circles reaching
    // 3 pixels to each side: the vertex (10, 10) gives 7 to 13.
    EXPECT_EQ(std::vector<std::string>(selected.begin() + 4, selected.end()),
              (std::vector<std::string>{"SetPen(Solid,1,0x0000FF)", "SetBrush(Solid,0x0000FF)", "Ellipse(7,7,13,13)",
                                        "Ellipse(47,7,53,13)", "Ellipse(47,37,53,43)"}));
}

TEST(PolylineObject, LineDrawsAsPolylineOrAsADecorationOfItsLibrarySymbol)
{
    RenderMap map;
    const int big = map.LibrarySymbolList({{6, 4}});        // size height 4
    const int small = map.LibrarySymbolList({{6, 2}});      // size height 2
    // The same symbol as the small one but with a constant size, so its height stays at 2 pixels
    // at scale 10 and the line is still decorated.
    const int fixed = map.LibrarySymbolList({{6, 2}}, true);
    TMapObject* line = map.Polyline({{0, 10}, {40, 10}}, 3, 0x00FF00);
    // No mark is set yet, so this is the plain line. Width and coordinates scale alike: 3 becomes
    // 6 and (40, 10) becomes (80, 20).
    EXPECT_EQ(Draw(*line, 200), (std::vector<std::string>{"SetBackgroundMode(Transparent)", "SetPen(Solid,6,0x00FF00)",
                                                           "Polyline((0,20),(80,20))"}));
    struct Case {
        int mark;
        double d;
        bool decorated;
    } cases[] = {
        // "More than 2 pixels" in the extended product: exactly 2 pixels is
        // 2.00000000000000004 and decorates.
        {big, 100, true}, {big, 50, true}, {big, 49, false}, {small, 100, true}, {small, 99, false}, {fixed, 10, true}};
    for (const Case& c : cases) {
        line->SetMarkIndex(c.mark);
        RecordingCanvas canvas(100, 100);
        ASSERT_EQ(DrawObject(*line, canvas, 0, 0, c.d, 100, 100), 1);
        // The two ways of drawing exclude each other: a decorated line makes no Polyline call, and
        // a plain one never sets a rotation.
        EXPECT_EQ(canvas.CallsOf(CanvasOp::Polyline).empty(), c.decorated) << c.mark << " at " << c.d;
        EXPECT_EQ(canvas.CallsOf(CanvasOp::SetRotation).empty(), !c.decorated);
        if (c.decorated) {
            // The decoration is clipped to the whole view, and the clip is set once for the line,
            // not once per symbol.
            EXPECT_EQ(Calls(canvas, CanvasOp::SetClipRect), std::vector<std::string>{"SetClipRect(0,0,100,100)"});
        }
    }
}

// A library list of two symbols, 10 × 5 and 20 × 8, and a reference to its
// second symbol at (30, 40).
struct SymbolRefMap : RenderMap {
    // Runs after the RenderMap base is built and before the constructor body, so the document
    // exists here and the index is ready for the reference.
    int list = LibrarySymbolList({{10, 5}, {20, 8}});
    TMapObject* ref = nullptr;
    TMapObject* Library() { return doc->MapMarks()->Item(list); }
    SymbolRefMap()
    {
        ref = Add(ObjectSymbolRef);
        ref->SetPosition(30, 40);
        ref->SetMarkIndex(list);
        // The high byte 0x01 picks the symbol, counted from 0, so the reference shows the one of
        // 20 × 8.
        ref->SetColor(0x01123456);
    }
};

TEST(SymbolReference, ShowsTheLibrarySymbolItNamesAndRestoresTheLibraryObject)
{
    SymbolRefMap map;
    TMapObject* library = map.Library();
    // The library object itself stands on symbol 0 while the reference asks for symbol 1. A
    // painter that switches the library object over and forgets to switch it back is caught by the
    // comparisons below.
    library->SetColor(0);
    const int32_t color = library->Color();
    const TBox box = library->Box();
    // The reference takes its size from the symbol it names. The rectangles expected below rest on
    // this width, so the test stops here if it is wrong.
    ASSERT_EQ(map.ref->Width(), 20);
    const std::vector<std::string> calls = Draw(*map.ref, 100);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Rectangle(30,40,50,48)"), calls.end());
    EXPECT_EQ(library->Color(), color);
    EXPECT_EQ(library->Box(), box);
    EXPECT_FALSE(library->ConstSize());

    // Kept at its natural size around its centre at scale 200: (70, 84).
    map.ref->SetConstSize(true);
    map.ref->SetSelected(true);
    // The centre (40, 44) lands on (80, 88) at scale 200. Less half the natural size, (10, 4),
    // that gives the corner (70, 84).
    const std::vector<std::string> fixed = Draw(*map.ref, 200);
    // Without this check, stepping back three calls from the end could leave the vector.
    ASSERT_GE(fixed.size(), 3u);
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), "Rectangle(70,84,90,92)"), fixed.end());
    EXPECT_EQ(std::vector<std::string>(fixed.end() - 3, fixed.end()),
              (std::vector<std::string>{"SetPen(Solid,1,0xFF0000)", "SetBrush(Hollow)", "Rectangle(70,84,90,92)"}));
    EXPECT_FALSE(library->ConstSize());
    EXPECT_EQ(library->Color(), color);
}

TEST(SymbolReference, WithoutALibraryObjectOnlyTheCaptionIsDrawn)
{
    // Covers no mark at all and an index past the one list that the fixture adds.
    for (int32_t mark : {-1, 7}) {
        SymbolRefMap map;
        map.ref->SetMarkIndex(mark);
        // Without a symbol to size the box, it is set by hand so that the object passes the
        // two-pixel rule and reaches the caption.
        map.ref->SetWidth(10), map.ref->SetHeight(10);
        map.ref->Params()->SetText(MapObjectParam::Caption, "c");
        RecordingCanvas canvas(100, 100);
        EXPECT_EQ(DrawObject(*map.ref, canvas, 0, 0, 100, 100, 100), 1);
        EXPECT_EQ(canvas.CallsOf(CanvasOp::Rectangle).size(), 0u);
        EXPECT_EQ(canvas.CallsOf(CanvasOp::Text).size(), 1u);
    }
}

TEST(SymbolListObject, DrawsItsOwnSymbolScaledOrAtItsNaturalSize)
{
    RenderMap map;
    TMapObject* o = map.Add(ObjectSymbolList);
    o->PictList()->Item(o->PictList()->Add())->AddFigure(FigureRectangle, 0, 0, 10, 5, 0, 0, 0, 0, 0, 0xFF, 1);
    // A high byte of 0 chooses the first symbol of the object's own list.
    o->SetColor(0);
    o->SetPosition(30, 40);
    EXPECT_EQ(Draw(*o, 50).back(), "Rectangle(15,20,20,22)");
    o->SetConstSize(true);
    // Halves and scaled centres drop their fractions: x is 35 × 50 / 100 = 17 less 5, which is 12,
    // and y is 42 × 50 / 100 = 21 less 2, which is 19. The size stays 10 × 5 pixels.
    EXPECT_EQ(Draw(*o, 50).back(), "Rectangle(12,19,22,24)");
    // The box keeps its 10 × 5 size although the high byte 0xFF names no symbol, so the frame
    // stands where the symbol stood.
    o->SetColor(int32_t(0xFF000000u));  // no symbol: nothing but the frame when selected
    o->SetSelected(true);
    EXPECT_EQ(Draw(*o, 50), (std::vector<std::string>{"SetPen(Solid,1,0xFF0000)", "SetBrush(Hollow)",
                                                      "Rectangle(12,19,22,24)"}));
}

}  // namespace
}  // namespace kartolo
