/*
 * Checks how a map area is divided over printed sheets, how the sheets are drawn and clicked in a
 * preview, and which part of the map each one prints. A layout is built from an area (origin and
 * size in map units) and a printer page; one of the three modes must then succeed to give the
 * sheet counts and K, the printer pixels per map unit. Preview, Cell, SheetAt and Source all work
 * from those results. Sheets are numbered row by row from 0. Each successful mode call also
 * selects every sheet again.
 */
#include <gtest/gtest.h>

#include "viewer/core/SheetLayout.h"

namespace kartolo {
namespace {

// A4 portrait at 300 dpi, printable 210 × 297 mm.
constexpr TPrinterPage A4{2480, 3508, 300, 300, 210, 297};

TEST(SheetLayoutTest, AutomaticSpreadsTheWidthOverTwoSheetsAndTheWidthDecidesK)
{
    // At one pixel a unit, 2500 units need two pages of 2400 pixels, and 1000 fit in one of 3000.
    // K is the smaller of the two fits, 4800 / 2500 = 1.92 across against 3000 / 1000 = 3 down.
    TSheetLayout layout({0, 0, 2500, 1000}, {2400, 3000, 300, 300, 200, 250});
    ASSERT_TRUE(layout.Automatic());
    EXPECT_EQ(layout.CountX(), 2);
    EXPECT_EQ(layout.CountY(), 1);
    EXPECT_FLOAT_EQ(layout.K(), 4800.0f / 2500);
}

TEST(SheetLayoutTest, ScaleModeAtOneToThousandGivesHalfASheetMore)
{
    // Discret 100: a unit is a metre; 300 m at 1:1000 is 30 cm on 20 cm paper.
    TSheetLayout layout({0, 0, 300, 100}, {2400, 3000, 300, 300, 200, 250});
    ASSERT_TRUE(layout.ByScale(1000, 100));
    EXPECT_EQ(layout.CountX(), 2);
    EXPECT_EQ(layout.CountY(), 1);  // 10 cm on 25 cm
    // The count is rounded up to 2, but K uses the unrounded 1.5 sheets: 1.5 · 2400 / 300 = 12
    // pixels a unit. Using 2 would stretch the map and lose the requested scale.
    EXPECT_FLOAT_EQ(layout.K(), 1.5f * 2400 / 300);
}

// One row of the mode table: the input, the mode to run, and the counts and K expected from it.
struct ModeRow {
    const char* name;
    TMapArea area;
    TPrinterPage printer;
    TSheetMode mode;
    // Automatic mode ignores both.
    int32_t a, b;  // manual counts, or scale and discret
    int32_t nx, ny;
    float k;
};

TEST(SheetLayoutTest, ModesCountsAndPageSizes)
{
    // In "height decides", 7017 units are one more than two pages of 3508, so three sheets are
    // taken and K is 3 · 3508 / 7017, about 1.4998, below the width's 2480 / 1000. In the 1:500
    // row, 210 m become 42 cm, exactly two widths of 21 cm, so no third sheet appears.
    const ModeRow rows[] = {
        {"auto: map smaller than a page", {0, 0, 100, 100}, A4, TSheetMode::Automatic, 0, 0, 1, 1, 24.80f},
        {"auto: exact multiple has no extra sheet", {0, 0, 4960, 3508}, A4, TSheetMode::Automatic, 0, 0, 2, 1,
         1.0f},
        {"auto: height decides", {0, 0, 1000, 7017}, A4, TSheetMode::Automatic, 0, 0, 1, 3, 3.0f * 3508 / 7017},
        {"auto: landscape page", {0, 0, 7000, 2000}, {3508, 2480, 300, 300, 297, 210}, TSheetMode::Automatic, 0, 0,
         2, 1, 2.0f * 3508 / 7000},
        {"manual 3x2 wide map", {0, 0, 9000, 1000}, A4, TSheetMode::Manual, 3, 2, 3, 2, 3.0f * 2480 / 9000},
        {"manual 1x1 tall map", {0, 0, 100, 1000}, A4, TSheetMode::Manual, 1, 1, 1, 1, 3.508f},
        {"manual counts clamp to one", {0, 0, 100, 100}, A4, TSheetMode::Manual, 0, -5, 1, 1, 24.80f},
        {"scale 1:500 discret 100", {0, 0, 210, 297}, A4, TSheetMode::Scale, 500, 100, 2, 2,
         float(double(float(2.0)) * 2480 / 210)},
        {"scale whole sheets", {0, 0, 2100, 2970}, A4, TSheetMode::Scale, 10000, 100, 1, 1, 2480.0f / 2100},
    };
    for (const ModeRow& row : rows) {
        SCOPED_TRACE(row.name);
        TSheetLayout layout(row.area, row.printer);
        bool ok = row.mode == TSheetMode::Automatic ? layout.Automatic()
                  : row.mode == TSheetMode::Manual  ? layout.Manual(row.a, row.b)
                                                    : layout.ByScale(row.a, row.b);
        ASSERT_TRUE(ok);
        EXPECT_EQ(layout.Mode(), row.mode);
        EXPECT_EQ(layout.CountX(), row.nx);
        EXPECT_EQ(layout.CountY(), row.ny);
        // The tolerance is relative, since K ranges from below 1 to about 25 in these rows and the
        // expected values are rounded floats themselves.
        EXPECT_NEAR(layout.K(), row.k, row.k * 1e-6);
    }
}

TEST(SheetLayoutTest, NumbersThatGiveNoLayoutChangeNothing)
{
    TSheetLayout layout({0, 0, 300, 100}, A4);
    ASSERT_TRUE(layout.Manual(2, 3));
    // Leaves a mark that a recompute would wipe out, as each successful mode selects all sheets.
    // Finding sheet 1 still unselected at the end shows that the refused calls did not touch the
    // selection either.
    layout.Toggle(1);
    EXPECT_FALSE(layout.ByScale(0, 100));
    EXPECT_FALSE(layout.ByScale(1000, 0));  // no centimetres per unit: no finite count

    // Paper of 0 mm would give an infinite number of sheets at any scale.
    TSheetLayout noPaper({0, 0, 300, 100}, {2480, 3508, 300, 300, 0, 0});
    EXPECT_FALSE(noPaper.ByScale(1000, 100));
    // A map without width has no finite K, so both modes refuse it even though its height is
    // usable.
    TSheetLayout emptyMap({0, 0, 0, 100}, A4);
    EXPECT_FALSE(emptyMap.Automatic());
    EXPECT_FALSE(emptyMap.Manual(1, 1));

    EXPECT_EQ(layout.CountX(), 2);
    EXPECT_EQ(layout.CountY(), 3);
    EXPECT_FALSE(layout.Selected(1));
}

TEST(SheetLayoutTest, HugeScalesStayWithinTheCountRange)
{
    // The largest possible map on a page of one pixel and one millimetre pushes the counts beyond
    // the allowed range in scale mode and in automatic mode alike.
    TSheetLayout layout({0, 0, INT32_MAX, INT32_MAX}, {1, 1, 72, 72, 1, 1});
    ASSERT_TRUE(layout.ByScale(1, INT32_MAX));
    EXPECT_EQ(layout.CountX(), TSheetLayout::MaxCount);
    EXPECT_EQ(layout.CountY(), TSheetLayout::MaxCount);
    ASSERT_TRUE(layout.Automatic());
    EXPECT_EQ(layout.CountX(), TSheetLayout::MaxCount);
    // The cast comes before the multiplication so that the product is computed in 64 bits, like
    // SheetCount itself.
    EXPECT_EQ(layout.SheetCount(), int64_t(TSheetLayout::MaxCount) * TSheetLayout::MaxCount);

    // The last sheet's region is clamped, not wrapped.
    const TSheetSource last = layout.Source(layout.SheetCount() - 1);
    EXPECT_GT(last.X, 0);
    EXPECT_GT(last.Y, 0);
    // More sheets than preview pixels: no cell can be clicked.
    const TPreviewGeometry g = layout.Preview(315, 350);
    EXPECT_EQ(layout.SheetAt(g.Sheets, 100, 100), -1);
}

TEST(SheetLayoutTest, SelectionTogglesAndEveryRecomputeSelectsAll)
{
    TSheetLayout layout({0, 0, 4960, 7016}, A4);
    ASSERT_TRUE(layout.Automatic());
    ASSERT_EQ(layout.SheetCount(), 4);
    layout.Toggle(0);
    layout.Toggle(3);
    // The second toggle undoes the first, which leaves sheet 0 as the one unselected sheet.
    layout.Toggle(3);
    layout.Toggle(4);  // outside: ignored
    EXPECT_FALSE(layout.Selected(0));
    EXPECT_TRUE(layout.Selected(3));
    EXPECT_EQ(layout.SelectedCount(), 3);
    // Another printer re-runs the mode, which selects every sheet again.
    layout.SetPrinter({3508, 2480, 300, 300, 297, 210});
    ASSERT_TRUE(layout.Automatic());
    // Compared with SheetCount and not with 4, because the landscape page changes the grid: 4960 /
    // 3508 gives two columns and 7016 / 2480 gives three rows.
    EXPECT_EQ(layout.SelectedCount(), layout.SheetCount());
    layout.Toggle(1);
    ASSERT_TRUE(layout.Manual(2, 2));
    EXPECT_TRUE(layout.Selected(1));
    layout.Toggle(1);
    ASSERT_TRUE(layout.ByScale(1000, 100));
    EXPECT_TRUE(layout.Selected(1));
}

TEST(SheetLayoutTest, PreviewGeometryGridCellsAndClicks)
{
    // 2 × 2 A4 sheets in a 315 × 350 preview: height-limited by the width.
    TSheetLayout layout({100, 200, 4000, 6000}, A4);
    ASSERT_TRUE(layout.Manual(2, 2));
    const TPreviewGeometry g = layout.Preview(315, 350);
    // 315/350 > 4960/7016: the height is the preview's, the width follows.
    EXPECT_EQ(g.Sheets.Width, 247);  // trunc(4960·350/7016)
    EXPECT_EQ(g.Sheets.Height, 350);
    EXPECT_EQ(g.Sheets.Left, 34);
    EXPECT_EQ(g.Sheets.Top, 0);
    // Map box 4000:6000 inside 247 × 350.
    EXPECT_EQ(g.MapWidth, 233);  // trunc(350·4000/6000)
    EXPECT_EQ(g.MapHeight, 350);
    EXPECT_EQ(g.SourceWidth, 4000);

    EXPECT_EQ(TSheetLayout::GridX(g.Sheets, 2, 1), 34 + 123);
    EXPECT_EQ(TSheetLayout::GridY(g.Sheets, 2, 1), 175);
    const TPixelRect cell = layout.Cell(g.Sheets, 3);
    EXPECT_EQ(cell.Left, 34 + 123);  // trunc(1·247/2 + 34) = 157
    EXPECT_EQ(cell.Top, 175);
    // Half of 247 is cut to 123, so the two columns cover 246 pixels and one is left over at the
    // right edge.
    EXPECT_EQ(cell.Width, 123);
    EXPECT_EQ(cell.Height, 175);

    EXPECT_EQ(layout.SheetAt(g.Sheets, 34, 0), 0);
    EXPECT_EQ(layout.SheetAt(g.Sheets, 34 + 123, 174), 1);
    // The sheets end at 34 + 247 = 281, so 314 is right of them: the column works out as 2 and is
    // held to 1. Left of the area or above it there is no such clamping, and the answer is -1.
    EXPECT_EQ(layout.SheetAt(g.Sheets, 314, 349), 3);  // beyond the last cell: clamped
    EXPECT_EQ(layout.SheetAt(g.Sheets, 33, 10), -1);   // left of the area
    EXPECT_EQ(layout.SheetAt(g.Sheets, 40, -1), -1);   // above it

    // Sheet 3 (column 1, row 1) prints from x0 + pw/k, y0 + ph/k.
    const float k = layout.K();
    const TSheetSource s = layout.Source(3);
    // K is 7016 / 6000, about 1.1693, as the height is the tighter fit. One sheet is then 2480 / K
    // = 2120.87 units wide, and adding the origin of 100 gives 2220 after truncation.
    EXPECT_EQ(s.X, int32_t(2480 / double(k) + 100));
    EXPECT_EQ(s.Y, int32_t(3508 / double(k) + 200));
    EXPECT_EQ(s.RegionWidth, int32_t(2480 / double(k)));
}

TEST(SheetLayoutTest, ScaleModeRendersTheWholeSheetsWidth)
{
    // 1.5 sheets of map across: the preview shows the two sheets' width.
    TSheetLayout layout({0, 0, 300, 100}, {2400, 3000, 300, 300, 200, 250});
    ASSERT_TRUE(layout.ByScale(1000, 100));
    const TPreviewGeometry g = layout.Preview(315, 350);
    // At K = 12 the two sheets are 4800 / 12 = 400 units wide though the map has 300. Sheet 1
    // therefore starts at 200 and keeps its full width of 200, half of it beyond the map.
    EXPECT_NEAR(g.SourceWidth, 400, 1);
    EXPECT_EQ(layout.Source(1).X, 200);
    EXPECT_EQ(layout.Source(1).RegionWidth, 200);
}

TEST(SheetLayoutTest, GridOffsetsMatchTheLineRuleAndStopAtOnePerPixel)
{
    EXPECT_EQ(TSheetLayout::GridOffsets(247, 2), (std::vector<int32_t>{0, 123}));
    EXPECT_EQ(TSheetLayout::GridOffsets(10, 3), (std::vector<int32_t>{0, 3, 6}));
    // Every i·5/12 for i < 12 lands on 0 … 4.
    EXPECT_EQ(TSheetLayout::GridOffsets(5, 12), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // The list is bounded by the pixels, not by the sheet count, so a huge count costs no more
    // than five lines here.
    EXPECT_EQ(TSheetLayout::GridOffsets(5, TSheetLayout::MaxCount).size(), 5u);
    EXPECT_TRUE(TSheetLayout::GridOffsets(0, 3).empty());
}

TEST(SheetLayoutTest, AnEmptyPreviewHasNoGeometry)
{
    TSheetLayout layout({0, 0, 300, 100}, A4);
    ASSERT_TRUE(layout.Automatic());
    const TPreviewGeometry g = layout.Preview(0, 350);
    EXPECT_EQ(g.Sheets.Width, 0);
    EXPECT_EQ(g.MapWidth, 0);
    // With a zero width there is no cell to divide by, so a click must be answered with -1 before
    // any such division.
    EXPECT_EQ(layout.SheetAt(g.Sheets, 0, 0), -1);
}

}  // namespace
}  // namespace kartolo
