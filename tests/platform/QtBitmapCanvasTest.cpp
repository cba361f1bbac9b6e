/*
 * Draws a line and a rectangle on a script bitmap with the Qt canvas installed, then reads single
 * pixels back to check colours and edges.
 */
#include <gtest/gtest.h>

#include "platform/qt/QtBitmapCanvas.h"
#include "script/Bitmap.h"

namespace kartolo {
namespace {

TEST(QtBitmapCanvasTest, ScriptBitmapsDrawIntoTheirOwnPixels)
{
    InstallQtBitmapCanvas();
    TBitmap bitmap(20, 10);
    bitmap.SetPenColor(0x0000FF);
    bitmap.Line(2, 5, 12, 5);
    EXPECT_EQ(bitmap.Pixel(2, 5), 0x0000FF);
    EXPECT_EQ(bitmap.Pixel(11, 5), 0x0000FF);
    EXPECT_EQ(bitmap.Pixel(12, 5), 0xFFFFFF);  // the end point is not drawn
    EXPECT_EQ(bitmap.Pixel(2, 4), 0xFFFFFF);

    bitmap.SetPenColor(0x000000);
    bitmap.SetBrushColor(0x00FF00);
    bitmap.Rectangle(14, 1, 19, 9);
    // Columns 14 to 18 are covered: the black outline takes 14, and 16 lies in the green fill.
    EXPECT_EQ(bitmap.Pixel(14, 1), 0x000000);
    EXPECT_EQ(bitmap.Pixel(16, 4), 0x00FF00);
    EXPECT_EQ(bitmap.Pixel(19, 4), 0xFFFFFF);  // right edge exclusive
}

}  // namespace
}  // namespace kartolo
