// Pages: the grid, the compass, a whole paint into a window, and regions for printing.

#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "render/Compass.h"
#include "render/GridPainter.h"
#include "render/OffscreenViewWindow.h"
#include "render/PagePainter.h"

namespace kartolo {
namespace {

using test::Calls;
using test::RenderMap;

// Checks page painting by its recorded calls, from the grid alone up to a whole paint into a
// window and a region for printing. The grid tests call DrawGrid with a view they compute
// themselves and sort the recorded lines by direction. The window tests go through PaintedPage,
// whose window copies the finished picture to a recording screen. The compass switch is shared by
// the whole process, so PaintedPage turns it off again when it is destroyed. RenderRegion takes
// the page straight to a target, without a window.
struct GridLine {
    int32_t at;
    BackgroundMode mode;
    friend bool operator==(const GridLine&, const GridLine&) = default;
};

// The vertical lines (x) or the horizontal ones (y) with the background mode they were drawn in.
std::vector<GridLine> GridLines(const RecordingCanvas& canvas, bool vertical)
{
    std::vector<GridLine> lines;
    for (const TCanvasCall& call : canvas.CallsOf(CanvasOp::Line)) {
        // The four numbers of a line are x1, y1, x2, y2, so equal x values mean a vertical line.
        const bool isVertical = call.Ints[0] == call.Ints[2];
        if (isVertical == vertical) lines.push_back({vertical ? call.Ints[0] : call.Ints[1], call.State.Background});
    }
    return lines;
}

// The view needs its size in pixels and in map units. The second is pixels × 100 / scale, taken in
// 64 bits before multiplying: 1000 pixels at scale 5 are 20 000 units. The scale must not be 0.
std::vector<std::string> Grid(TMapPage& page, int32_t ox, int32_t oy, int32_t w, int32_t h, int32_t scale,
                              RecordingCanvas& canvas)
{
    // The page and the view must carry the same scale, because DrawGrid receives both.
    page.SetScale(scale);
    DrawGrid(page, canvas, TGridView{ox, oy, w, h, int64_t(w) * 100 / scale, int64_t(h) * 100 / scale, scale});
    return canvas.Descriptions();
}

TEST(Grid, StepsSnapTowardsZeroAndEveryTenthLineIsSolid)
{
    RenderMap map;
    // Turns the labels off, which leaves the lines as the subject of the test.
    map.page->SetGridLabels(0);
    RecordingCanvas canvas(300, 50);
    Grid(*map.page, -150, 0, 300, 50, 100, canvas);
    // g = −150, −50, 50, 150 snap to p = 50, 150, 150, 250; p = 150 lies on
    // ten steps (q = 150 for g from −999 to 999).
    const auto T = BackgroundMode::Transparent, O = BackgroundMode::Opaque;
    // Snapping toward zero sends both −50 and 50 to map coordinate 0, which is pixel 150, so that
    // line is drawn twice. It is a tenth line because 0 is a multiple of ten steps.
    EXPECT_EQ(GridLines(canvas, true), (std::vector<GridLine>{{50, T}, {150, O}, {150, O}, {250, T}}));
    EXPECT_EQ(Calls(canvas, CanvasOp::Line)[0], "Line(50,0,50,50)");
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Line)[0].State.Pen, TPen::Dotted(0));
    // All lines use the same dotted pen. In opaque mode the gaps are filled with the background
    // colour, here the pen's own black, and the line looks solid; in transparent mode it stays
    // dotted.
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Line)[0].State.BackgroundColor, 0);
    // Horizontal: g = 0, 100 while g < 150.
    EXPECT_EQ(GridLines(canvas, false), (std::vector<GridLine>{{0, O}, {100, T}}));
    // Index 5 follows four vertical lines and the horizontal one at 0, so vertical lines come
    // first. The line at 100 lies below the 50-pixel view because the loop runs one step past the
    // edge: 50 + 100 = 150.
    EXPECT_EQ(Calls(canvas, CanvasOp::Line)[5], "Line(0,100,300,100)");
}

TEST(Grid, BelowScale100OnlyTheTenthLinesAreDrawn)
{
    RenderMap map;
    map.page->SetGridLabels(0);
    RecordingCanvas canvas(1000, 10);
    Grid(*map.page, 0, 0, 1000, 10, 50, canvas);
    const auto O = BackgroundMode::Opaque;
    // At scale 50 the 1000 pixels show 2000 map units. The tenth lines at 0, 1000 and 2000 fall on
    // 0, 500 and 1000, and the one on the right edge still counts.
    EXPECT_EQ(GridLines(canvas, true), (std::vector<GridLine>{{0, O}, {500, O}, {1000, O}}));
}

TEST(Grid, LabelsInMetresOrDegreesBesideEachLine)
{
    struct Case {
        // The labelled number is the coordinate × discret / 100: the line at 12 000 reads 12 000
        // with 100 and 1 200 with 10.
        int32_t labels, discret;
        const char* first;
        size_t count;
    } cases[] = {
        {0x0001, 100, "Text(3,3,\"12 000\")", 5},
        {0x0001, 10, "Text(3,3,\"1 200\")", 5},
        {0x0201, 100, "Text(3,3,\"\")", 6},  // an unknown kind writes empty text, which covers nothing
    };
    for (const Case& c : cases) {
        RenderMap map;
        map.page->SetGridLabels(c.labels);
        map.page->SetDiscret(c.discret);
        RecordingCanvas canvas(150, 150);
        Grid(*map.page, 12000, 0, 150, 150, 100, canvas);
        const std::vector<TCanvasCall> texts = canvas.CallsOf(CanvasOp::Text);
        // Three vertical and three horizontal lines; the first horizontal
        // label would stand on the first vertical one in the corner.
        ASSERT_EQ(texts.size(), c.count);
        EXPECT_EQ(texts[0].Describe(), c.first);
        EXPECT_EQ(texts[0].State.Font, TFont::Default());
        EXPECT_EQ(texts[0].State.TextColor, 0);
        EXPECT_EQ(texts[0].State.Background, BackgroundMode::Transparent);
        // A label stands 3 pixels right of and below its line's start, so the line at x = 100 has
        // its label at 103.
        EXPECT_EQ(texts[1].Ints, (std::vector<int32_t>{103, 3}));
        // Counting from the end makes one index serve both cases: the last two labels belong to
        // the horizontal lines at 100 and 200, whether or not the first horizontal label was left
        // out.
        EXPECT_EQ(texts[c.count - 2].Ints, (std::vector<int32_t>{3, 103}));  // the horizontal line at y = 100
    }
    RenderMap map;
    RecordingCanvas canvas(150, 150);
    Grid(*map.page, 0, 0, 150, 150, 100, canvas);  // the default: degree labels
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Text)[0].Text, "0°0'0\" O");
    // Index 3 comes after the three labels of the vertical lines, so this label belongs to a
    // horizontal line, and its letter differs accordingly.
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Text)[3].Text, "0°0'0\" S");
}

TEST(Grid, LabelsOnlyForDrawnLinesAndNeverOverEachOther)
{
    for (const int32_t scale : {5, 25, 50, 100}) {
        RenderMap map;
        map.page->SetGridStep(100);
        map.page->SetGridLabels(0x0001);
        map.page->SetDiscret(100);
        RecordingCanvas canvas(1000, 700);
        // The origin is off the grid in both directions and negative in x, so snapping and label
        // placement are tested away from round coordinates.
        Grid(*map.page, -23456, 7890, 1000, 700, scale, canvas);
        std::vector<int32_t> xs, ys;
        // Keeps the pixel position of each drawn line, so that the labels can be matched to lines
        // that are really there.
        for (const TCanvasCall& line : canvas.CallsOf(CanvasOp::Line)) {
            if (line.Ints[0] == line.Ints[2]) xs.push_back(line.Ints[0]);
            else ys.push_back(line.Ints[1]);
        }
        std::vector<TBox> boxes;
        const std::vector<TCanvasCall> all = canvas.Calls();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].Op != CanvasOp::Text) continue;
            // The last measurement before the text gives its size.
            size_t m = i;
            while (m > 0 && all[m].Op != CanvasOp::MeasureText) --m;
            // The walk back may also stop at the first call without finding a measurement, so its
            // kind is checked before its numbers are used.
            ASSERT_EQ(all[m].Op, CanvasOp::MeasureText);
            // A size measured for a different text would make the overlap check below meaningless.
            ASSERT_EQ(all[m].Text, all[i].Text);
            const int32_t x = all[i].Ints[0], y = all[i].Ints[1];
            // Taking the 3-pixel offset away again must give a line that was drawn. A label whose
            // line was skipped at a small scale fails here.
            const bool ofVertical = y == 3 && std::count(xs.begin(), xs.end(), x - 3) > 0;
            const bool ofHorizontal = x == 3 && std::count(ys.begin(), ys.end(), y - 3) > 0;
            EXPECT_TRUE(ofVertical || ofHorizontal) << "label at " << x << "," << y << " at scale " << scale;
            boxes.push_back({x, y, all[m].Ints[0], all[m].Ints[1]});
        }
        // With no labels at all the pair checks would pass without testing anything.
        EXPECT_FALSE(boxes.empty());
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                const TBox& p = boxes[a];
                const TBox& q = boxes[b];
                // Boxes may share an edge: one ending at 50 and one starting at 50 are apart.
                const bool apart = p.X + p.Width <= q.X || q.X + q.Width <= p.X || p.Y + p.Height <= q.Y ||
                                   q.Y + q.Height <= p.Y;
                EXPECT_TRUE(apart) << "labels " << a << " and " << b << " overlap at scale " << scale;
            }
        if (scale < 100) {
            // Only the lines on ten steps are drawn, each with a label
            // unless it would cover its neighbour.
            EXPECT_LE(boxes.size(), xs.size() + ys.size());
        }
    }
}

// With a step of 0 a loop over the lines would never move on, so the grid has to give up before it
// makes a single call.
TEST(Grid, StepOfZeroDrawsNothing)
{
    RenderMap map;
    map.page->SetGridStep(0);
    RecordingCanvas canvas(100, 100);
    EXPECT_TRUE(Grid(*map.page, 0, 0, 100, 100, 100, canvas).empty());
}

// A page of 200 × 120 pixels shown at (5, 7) of a window.
struct PaintedPage : RenderMap {
    // Declared before the window, which is built on it; members are constructed in this order and
    // destroyed in reverse.
    RecordingCanvas screen{300, 200};
    TOffscreenViewWindow window{screen};
    // The numbers run top, height, width, left: a paint later copies 200 × 120 pixels to (5, 7).
    PaintedPage() { doc->SetView(&window, 7, 120, 200, 5); }
    // Also runs when a failed assertion leaves a test early, so a compass switched on there cannot
    // show up in the next test.
    ~PaintedPage() { SetCompassSwitch(false); }

    std::vector<std::string> Paint()
    {
        // Drops the calls of earlier paints, so that indices into the result count from the start
        // of this one.
        screen.Clear();
        PaintPage(page);
        return screen.Descriptions();
    }
};

// A call that is missing yields the size of the list, which is larger than any real index.
ptrdiff_t IndexOf(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
}

TEST(PaintPage, ContentThenHookThenGridThenCompassThenOneCopy)
{
    PaintedPage map;
    map.Bitmap(10, 10, 20, 20, 0x00FF00);
    map.page->SetGridLabels(0);
    map.page->SetBGColor(0x336699);
    map.doc->SetPaintHook([](TMapPage&, Canvas& canvas) { canvas.DrawLine(1, 1, 2, 2); });
    // The switch does not belong to the document, so it has to be set again by each test that
    // wants the compass.
    SetCompassSwitch(true);
    const std::vector<std::string> calls = map.Paint();
    ASSERT_GE(calls.size(), 4u);
    // Everything is drawn on a memory surface first, and the #1 prefix marks the calls made on it.
    // The window itself receives one copy at the end.
    EXPECT_EQ(calls[0], "CreateMemorySurface(200,120)->#1");
    EXPECT_EQ(calls[1], "#1 FillRect(0,0,200,120,0x336699)");
    EXPECT_EQ(calls.back(), "CopySurface(#1,5,7,200,120)");
    const ptrdiff_t object = IndexOf(calls, "#1 MonoRaster(20x20,10,10,20,20,0x00FF00)");
    const ptrdiff_t hook = IndexOf(calls, "#1 Line(1,1,2,2)");
    const ptrdiff_t grid = IndexOf(calls, "#1 SetPen(Dot,1,0x000000)");
    const ptrdiff_t compass = IndexOf(calls, "#1 SetPen(Solid,1,0x0000FF)");
    EXPECT_LT(object, hook);
    EXPECT_LT(hook, grid);
    EXPECT_LT(grid, compass);
    // Closes the chain: with the compass before the last call, the smaller indices were found as
    // well.
    EXPECT_LT(compass, ptrdiff_t(calls.size()) - 1);
    EXPECT_EQ(map.window.Presented(), 1);
}

TEST(PaintPage, HiddenLayersLeaveBackgroundOverlayAndGrid)
{
    PaintedPage map;
    map.Bitmap(10, 10, 20, 20, 0x00FF00);
    map.layer->SetVisible(false);
    bool hooked = false;
    map.doc->SetPaintHook([&hooked](TMapPage&, Canvas&) { hooked = true; });
    const std::vector<std::string> calls = map.Paint();
    EXPECT_TRUE(map.screen.CallsOf(CanvasOp::MonoRaster).empty());
    // The hook runs although the layer is hidden, so an overlay does not depend on visible layers.
    EXPECT_TRUE(hooked);
    EXPECT_FALSE(map.screen.CallsOf(CanvasOp::Line).empty());
    // The grey is the page's background as it stands when no colour was set.
    EXPECT_EQ(calls[1], "#1 FillRect(0,0,200,120,0x7F7F7F)");
}

// Coordinates grow downward, so what counts is the origin plus the page height of 120. With −120
// the bottom lies at 0 and is still red; with −121 it lies at −1 and changes.
TEST(PaintPage, CompassIsRedWhileTheBottomOfTheViewLiesAtLatitudeZeroOrSouth)
{
    struct Case {
        int32_t oy;
        TColor color;
    } cases[] = {{0, CompassNorthColor}, {-120, CompassNorthColor}, {-121, CompassSouthColor}, {-5000, CompassSouthColor}};
    for (const Case& c : cases) {
        PaintedPage map;
        map.page->SetGridStep(0);
        map.page->SetViewCoord(0, c.oy);
        SetCompassSwitch(true);
        map.Paint();
        const std::vector<TCanvasCall> shapes = map.screen.CallsOf(CanvasOp::Polyline);
        ASSERT_EQ(shapes.size(), 5u);
        EXPECT_EQ(shapes[0].State.Pen, TPen::Solid(1, c.color)) << c.oy;
        EXPECT_EQ(shapes[0].Points.size(), 13u);
        // The compass has its corner at (148, 68), 52 pixels short of the 200 × 120 page in both
        // directions, so it follows the lower right corner.
        EXPECT_EQ(shapes[0].Points[0], (TPoint{148 + 23, 68 + 8}));
        EXPECT_EQ(shapes[1].Points.back(), (TPoint{148 + 25, 68 - 1}));
        EXPECT_EQ(shapes[4].Points.size(), 8u);
    }
    PaintedPage off;
    off.Paint();
    EXPECT_TRUE(off.screen.CallsOf(CanvasOp::Polyline).empty());
}

TEST(PaintPage, BecomingCurrentPaintsThroughThePagesViewWindow)
{
    PaintedPage map;
    map.doc->Pages()->SetCurrentPage(0);  // the window shows no page yet
    EXPECT_EQ(map.window.Presented(), 0);
    map.window.ShowPage(map.page);
    map.doc->Pages()->SetCurrentPage(0);
    // Showing the page and making it current add up to a single paint.
    EXPECT_EQ(map.window.Presented(), 1);
    map.doc->SetView(nullptr, 0, 0, 0, 0);  // a page without a window is not painted
    map.doc->Pages()->SetCurrentPage(0);
    EXPECT_EQ(map.window.Presented(), 1);
}

// The scale comes from the widths, 500 × 100 / 1000 = 50. The line at y = 100 lands on 50 and its
// width of 2 becomes 1; x starts at 0 because the region starts at 100.
TEST(RenderRegion, FillsThePixelsWithTheRegionOnWhite)
{
    RenderMap map;
    map.Polyline({{100, 100}, {1100, 100}}, 2, 0x0000FF);
    // Set only to show that it is ignored: the region is filled with white.
    map.page->SetBGColor(0x123456);
    RecordingCanvas target(800, 600);
    // 1000 map units into 500 pixels: scale 50.
    RenderRegion(*map.page, target, 100, 0, 1000, 500, 300, 7, 9, nullptr);
    EXPECT_EQ(target.Descriptions(),
              (std::vector<std::string>{"SetStretchMode(ColorOnColor)", "CreateMemorySurface(500,300)->#1",
                                        "#1 FillRect(0,0,500,300,0xFFFFFF)", "#1 SetBackgroundMode(Transparent)",
                                        "#1 SetPen(Solid,1,0x0000FF)", "#1 Polyline((0,50),(500,50))",
                                        "CopySurface(#1,7,9,500,300)"}));
    target.Clear();
    // A region of width 0 gives no scale to divide by, so nothing may be drawn, not even the
    // stretch mode call.
    RenderRegion(*map.page, target, 0, 0, 0, 500, 300, 0, 0, nullptr);
    EXPECT_TRUE(target.Calls().empty());
}

}  // namespace
}  // namespace kartolo
