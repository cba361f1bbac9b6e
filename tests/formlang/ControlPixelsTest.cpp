/*
 * Renders controls into images and inspects single pixels, so that what is drawn is tested and not
 * just what is stored. Labels are checked for their design marks. Grid cells are filled through
 * the cell store, repainted, and searched for text and background colours inside the rectangles
 * the grid reports.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "FormTestKit.h"
#include "formlang/ZDGrid.h"

namespace kartolo::test {
namespace {

// Format_RGB32 gives every pixel full alpha, so values compare directly with qRgb().
QImage Picture(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool IsBlack(QRgb pixel) { return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40; }

TEST(ControlPixels, LabelDesignMarksAreFourBlackCornerSquares)
{
    TTestForm marked("FORM{TZDLABEL(Name=\"L\" Left=\"10\" Top=\"10\" Width=\"40\" Height=\"20\")}", true);
    const QImage image = Picture(marked.Widget("L"));
    ASSERT_EQ(image.size(), QSize(40, 20));
    // Each corner is sampled at its outermost pixel and one step inwards. The second list starts
    // at the third pixel, (2, 2), and adds points halfway along two edges, so a larger square or a
    // complete frame would fail.
    for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(39, 19), QPoint(38, 18), QPoint(39, 0), QPoint(38, 1),
                     QPoint(0, 19), QPoint(1, 18)})
        EXPECT_TRUE(IsBlack(image.pixel(p))) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(2, 2), QPoint(20, 0), QPoint(37, 17), QPoint(0, 10)})
        EXPECT_FALSE(IsBlack(image.pixel(p))) << p.x() << "," << p.y();

    TTestForm plain("FORM{TZDLABEL(Name=\"L\" Width=\"40\" Height=\"20\")}", false);
    EXPECT_FALSE(IsBlack(Picture(plain.Widget("L")).pixel(0, 0)));
}

TEST(ControlPixels, GridCellsAreDrawnFromTheirStore)
{
    TTestForm form("FORM{TZDGRID(Name=\"G\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"120\")}");
    auto& grid = static_cast<TZDGrid&>(form.Widget("G"));
    // The arguments are column, then row. The pointer leads into the grid's own store, so the
    // fields set below are what the next paint reads.
    GRIDCELLINFO* cell = grid.Cells().Cell(2, 1);
    cell->FonColor = 0x0000FF;   // red
    cell->FontColor = 0xFF0000;  // blue
    cell->FontSize = 14;
    cell->Text = "WW";
    grid.viewport()->update();
    const QImage image = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect rect = *grid.CellRect(2, 1);
    // Each column and row is followed by a one-pixel line, so column 2 starts after two widths
    // plus two lines, and row 1 after one height plus one line.
    EXPECT_EQ(rect.topLeft(), QPoint(2 * (TZDGrid::ColWidth + 1), TZDGrid::RowHeight + 1));

    int blue = 0, blueBeforeIndent = 0, red = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The limits are loose to admit smoothed glyph edges, which blend blue into the red
            // background. Background pixels are counted only when they are exactly red.
            if (qBlue(p) > 150 && qRed(p) < 100) {
                ++blue;
                if (x < rect.left() + TZDGrid::TextIndent || y < rect.top() + TZDGrid::TextIndent) ++blueBeforeIndent;
            }
            if (p == qRgb(255, 0, 0)) ++red;
        }
    EXPECT_GT(blue, 20) << "the cell's text in its colour";
    EXPECT_EQ(blueBeforeIndent, 0) << "the text starts 5 pixels in";
    EXPECT_GT(red, rect.width() * rect.height() / 2) << "the cell's background";
    // Text past the cell's right edge is clipped: the next cell stays white.
    cell->Text = "WWWWWWWWWWWW";
    grid.viewport()->update();
    const QImage clipped = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect next = *grid.CellRect(3, 1);
    // ASSERT stops at the first wrong pixel, where EXPECT would report each pixel of the spilled
    // text.
    for (int x = next.left(); x <= next.right(); ++x)
        for (int y = next.top(); y <= next.bottom(); ++y) ASSERT_EQ(clipped.pixel(x, y), qRgb(255, 255, 255));
    // The fixed first row and column are cells of the store like the others.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace kartolo::test
