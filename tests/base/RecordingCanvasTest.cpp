/*
 * Checks the one-bit rasters, the brushes built on them and the canvas that logs drawing calls in
 * place of painting. A test issues calls on a RecordingCanvas and then compares the log, either as
 * text lines in call order or as structured entries holding the arguments and the drawing state of
 * that moment. Memory surfaces write into the log of the canvas they came from, so the order of
 * calls across surfaces can be checked too. Rasters passed in are views of the caller's bytes, and
 * several tests change those bytes afterwards to prove that a copy was kept.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/RecordingCanvas.h"

namespace kartolo {
namespace {

using Lines = std::vector<std::string>;

TEST(MonoBitsTest, RowsAreBottomUpPaddedToWordsMostSignificantBitFirst)
{
    // A row takes one bit per pixel, rounded up to whole 32-bit words: 32 pixels fit in 4 bytes,
    // and the 33rd starts a second word.
    EXPECT_EQ(TMonoBits::RowBytes(0), 0u);
    EXPECT_EQ(TMonoBits::RowBytes(1), 4u);
    EXPECT_EQ(TMonoBits::RowBytes(32), 4u);
    EXPECT_EQ(TMonoBits::RowBytes(33), 8u);

    // 33 × 2: the first stored row is the bottom one.
    const std::array<uint8_t, 16> bits = {0x80, 0, 0, 0x01, 0x80, 0, 0, 0,   // bottom row
                                          0x40, 0, 0, 0, 0, 0, 0, 0};      // top row
    // Pixel counts y from the top, so y = 0 reads bytes 8 to 15, where 0x40 is x = 1. For y = 1 it
    // reads bytes 0 to 7: 0x80 in byte 0 is x = 0, 0x01 in byte 3 is x = 24 + 7 = 31, and 0x80 in
    // byte 4 is x = 32.
    const TMonoBits raster{33, 2, bits};
    ASSERT_TRUE(raster.IsValid());
    EXPECT_TRUE(raster.Pixel(1, 0));
    EXPECT_FALSE(raster.Pixel(0, 0));
    EXPECT_TRUE(raster.Pixel(0, 1));
    EXPECT_TRUE(raster.Pixel(31, 1));
    EXPECT_TRUE(raster.Pixel(32, 1));
    EXPECT_FALSE(raster.Pixel(30, 1));

    // The same four pixels set one by one must give an equal raster. The extra x = 40 is past the
    // width of 33 but still inside the 64 bits of the padded row, so only a check against the
    // width keeps it out of the padding.
    TMonoRaster copy(33, 2);
    copy.SetPixel(1, 0, true);
    copy.SetPixel(0, 1, true);
    copy.SetPixel(31, 1, true);
    copy.SetPixel(32, 1, true);
    copy.SetPixel(40, 0, true);  // outside: ignored
    EXPECT_EQ(copy, TMonoRaster::CopyOf(raster));
}

TEST(MonoBitsTest, ShortOrEmptyRastersAreInvalid)
{
    // Seven bytes are one short of the 8 that a 33-pixel row needs, yet more than the 4 that a
    // 32-pixel row needs; spare bytes are allowed. Zero and negative sizes are refused whatever
    // the byte count.
    const std::vector<uint8_t> sevenBytes(7, 0xFF);
    EXPECT_FALSE((TMonoBits{33, 1, sevenBytes}).IsValid());
    EXPECT_TRUE((TMonoBits{32, 1, sevenBytes}).IsValid());
    EXPECT_FALSE((TMonoBits{0, 1, sevenBytes}).IsValid());
    EXPECT_FALSE((TMonoBits{8, -1, sevenBytes}).IsValid());
    // A height whose byte count would overflow must not pass.
    EXPECT_FALSE((TMonoBits{8, INT32_MAX, sevenBytes}).IsValid());
    // An invalid view or a negative size gives a raster with no bits, so nothing is read or
    // allocated from bad dimensions.
    EXPECT_TRUE(TMonoRaster::CopyOf(TMonoBits{33, 1, sevenBytes}).Bits.empty());
    EXPECT_TRUE(TMonoRaster(-3, 4).Bits.empty());
}

TEST(BrushTest, PatternsOwnTheirPixelsAndCompareByThem)
{
    std::vector<uint8_t> bits = {0x80, 0, 0, 0};
    // TMonoBits refers to the caller's vector, while the brush keeps its own raster. That is why
    // clearing the source byte below leaves the brush's pixel set.
    const TBrush brush = TBrush::Pattern(TMonoBits{1, 1, bits}, 0x0000FF, 0x00FF00, {2, 3});
    bits[0] = 0;  // the caller's bits may change or go
    ASSERT_TRUE(brush.Raster);
    EXPECT_TRUE(brush.Raster->View().Pixel(0, 0));

    // A separate vector with equal contents gives an equal brush, so the comparison goes by pixels
    // and not by address. By now bits holds zero and stands for a different pattern; the next two
    // lines change one pixel and one coordinate in turn.
    const std::vector<uint8_t> same = {0x80, 0, 0, 0};
    EXPECT_EQ(brush, TBrush::Pattern(TMonoBits{1, 1, same}, 0x0000FF, 0x00FF00, {2, 3}));
    EXPECT_FALSE(brush == TBrush::Pattern(TMonoBits{1, 1, bits}, 0x0000FF, 0x00FF00, {2, 3}));
    EXPECT_FALSE(brush == TBrush::Pattern(TMonoBits{1, 1, same}, 0x0000FF, 0x00FF00, {2, 4}));
    EXPECT_FALSE(brush == TBrush::Solid(0x0000FF));
}

// State setters are logged as entries of their own beside the drawing calls, so the full list must
// match in number and order.
TEST(RecordingCanvasTest, RecordsEveryCallWithItsArguments)
{
    RecordingCanvas canvas(200, 100);
    const std::vector<TPoint> line = {{0, 0}, {10, 5}, {-3, 7}};
    const std::vector<uint8_t> bits = {0xC0, 0, 0, 0, 0x40, 0, 0, 0};
    canvas.SetPen(TPen::Solid(3, 0x0000FF));
    // A dotted pen of width 0 is logged with width 1 and colour zero.
    canvas.SetPen(TPen::Dotted(0));
    canvas.SetPen(TPen::None());
    canvas.SetBrush(TBrush::Hollow());
    canvas.SetBrush(TBrush::DiagCross(0xFF0000));
    canvas.SetBrush(TBrush::Pattern(TMonoBits{2, 2, bits}, 0x112233, 0x445566, {4, -1}));
    canvas.SetFont(TFont::Caption(16, 900));
    canvas.SetFont(TFont::Default());
    canvas.SetTextColor(0x00FF00);
    canvas.SetBackgroundColor(0);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.SetStretchMode(StretchMode::ColorOnColor);
    canvas.SetRotation(10, 20, 0.6, 0.8);
    canvas.ResetTransform();
    canvas.SetClipRect(0, 0, 200, 100);
    canvas.SetClipPolygon(line);
    canvas.ResetClip();
    canvas.DrawLine(1, 2, 3, 4);
    canvas.DrawPolyline(line);
    canvas.DrawPolygon(line);
    canvas.DrawRectangle(5, 6, 7, 8);
    canvas.DrawEllipse(-3, -3, 3, 3);
    canvas.DrawArc(0, 0, 10, 10, 10, 5, 5, 0);
    // 0xFF00000F does not fit a positive int32_t, so it is cast to a negative value; the log
    // prints it back as the same eight hex digits.
    canvas.FillRect(0, 0, 200, 100, int32_t(0xFF00000F));
    canvas.DrawText(3, 4, "Дом 1");
    canvas.DrawMonoRaster(TMonoBits{2, 2, bits}, 1, 2, 30, 40, 0x808080);

    EXPECT_EQ(canvas.Descriptions(),
              (Lines{"SetPen(Solid,3,0x0000FF)", "SetPen(Dot,1,0x000000)", "SetPen(None)",
                     "SetBrush(Hollow)", "SetBrush(DiagCross,0xFF0000)",
                     "SetBrush(Pattern,2x2,0x112233,0x445566,4,-1)", "SetFont(Caption,16,900)",
                     "SetFont(Default)", "SetTextColor(0x00FF00)", "SetBackgroundColor(0x000000)",
                     "SetBackgroundMode(Transparent)", "SetStretchMode(ColorOnColor)",
                     "SetRotation(10,20,0.6,0.8)", "ResetTransform()", "SetClipRect(0,0,200,100)",
                     "SetClipPolygon((0,0),(10,5),(-3,7))", "ResetClip()", "Line(1,2,3,4)",
                     "Polyline((0,0),(10,5),(-3,7))", "Polygon((0,0),(10,5),(-3,7))",
                     "Rectangle(5,6,7,8)", "Ellipse(-3,-3,3,3)", "Arc(0,0,10,10,10,5,5,0)",
                     "FillRect(0,0,200,100,0xFF00000F)", "Text(3,4,\"Дом 1\")",
                     "MonoRaster(2x2,1,2,30,40,0x808080)"}));
    EXPECT_EQ(canvas.Size(), (TSize{200, 100}));
}

TEST(RecordingCanvasTest, EachCallCarriesTheStateInEffect)
{
    RecordingCanvas canvas(10, 10);
    // The state is copied before anything is drawn and serves below as the reference for the first
    // rectangle.
    const TCanvasState fresh = canvas.State();
    EXPECT_EQ(fresh.Pen, TPen::Solid(0, 0));
    EXPECT_EQ(fresh.Brush, TBrush::Solid(0xFFFFFF));
    EXPECT_EQ(fresh.Background, BackgroundMode::Opaque);
    EXPECT_EQ(fresh.BackgroundColor, 0xFFFFFF);
    EXPECT_EQ(fresh.Stretch, StretchMode::BlackOnWhite);
    EXPECT_FALSE(fresh.Rotation);

    canvas.DrawRectangle(0, 0, 4, 4);
    canvas.SetPen(TPen::Solid(1, 0xFF0000));
    canvas.SetBrush(TBrush::Hollow());
    canvas.SetRotation(5, 5, 0, 1);
    canvas.DrawRectangle(1, 1, 3, 3);

    // CallsOf picks out one kind of call, so the setters in between do not count. The first
    // rectangle must still show the fresh state although pen, brush and rotation changed later:
    // each entry holds a snapshot, not a link to the live state.
    const std::vector<TCanvasCall> rectangles = canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0].State, fresh);
    EXPECT_EQ(rectangles[1].State.Pen, TPen::Solid(1, 0xFF0000));
    EXPECT_EQ(rectangles[1].State.Brush.Kind, BrushKind::Hollow);
    EXPECT_EQ(rectangles[1].State.Rotation, (TRotation{5, 5, 0, 1}));
    EXPECT_EQ(rectangles[1].Ints, (std::vector<int32_t>{1, 1, 3, 3}));
}

// The width is the number of characters times half the cell height in whole pixels. For "Дом" at
// 13 that is 3 × 6 = 18; counting UTF-8 bytes would give 36. A negative height measures as zero
// both ways.
TEST(RecordingCanvasTest, MeasuresHalfTheCellPerCharacterAndRecordsTheAnswer)
{
    RecordingCanvas canvas(10, 10);
    EXPECT_EQ(canvas.MeasureText("ab"), (TSize{16, 16}));  // default 16-pixel cell
    canvas.SetFont(TFont::Caption(13, 450));
    EXPECT_EQ(canvas.MeasureText("Дом"), (TSize{18, 13}));  // three letters, six bytes
    EXPECT_EQ(canvas.MeasureText(""), (TSize{0, 13}));
    canvas.SetFont(TFont::Caption(-5));
    EXPECT_EQ(canvas.MeasureText("x"), (TSize{0, 0}));
    // Index 1 is the second measurement, "Дом"; the answer is logged after the arrow.
    EXPECT_EQ(canvas.CallsOf(CanvasOp::MeasureText)[1].Describe(), "MeasureText(\"Дом\")->18,13");
}

// Surfaces are numbered in order of creation across the whole family: picture is #1, and cell,
// made by picture, is #2. The window's own lines carry no number.
TEST(RecordingCanvasTest, MemorySurfacesRecordIntoTheSameLogUnderTheirNumbers)
{
    RecordingCanvas window(300, 200);
    std::unique_ptr<Canvas> picture = window.CreateMemorySurface(300, 200);
    picture->FillRect(0, 0, 300, 200, 0xFFFFFF);
    std::unique_ptr<Canvas> cell = picture->CreateMemorySurface(34, 34);
    cell->DrawLine(0, 0, 5, 5);
    picture->CopySurface(*cell, 4, 4, 24, 24);
    window.CopySurface(*picture, 0, 0, 300, 200);
    // This canvas has a log of its own, so the window knows no number for it and writes #-1. Being
    // copied from adds nothing to its log.
    RecordingCanvas stranger(5, 5);
    window.CopySurface(stranger, 1, 1, 5, 5);

    EXPECT_EQ(window.Descriptions(),
              (Lines{"CreateMemorySurface(300,200)->#1", "#1 FillRect(0,0,300,200,0xFFFFFF)",
                     "#1 CreateMemorySurface(34,34)->#2", "#2 Line(0,0,5,5)",
                     "#1 CopySurface(#2,4,4,24,24)", "CopySurface(#1,0,0,300,200)",
                     "CopySurface(#-1,1,1,5,5)"}));
    EXPECT_EQ(picture->Size(), (TSize{300, 200}));
    EXPECT_TRUE(stranger.Calls().empty());
    // A new memory surface starts from the fresh state, whatever its maker has selected.
    window.SetPen(TPen::None());
    // The negative width becomes 0, while the height of 2 is kept.
    std::unique_ptr<Canvas> fresh = window.CreateMemorySurface(-4, 2);
    EXPECT_EQ(fresh->State().Pen, TPen::Solid(0, 0));
    EXPECT_EQ(fresh->Size(), (TSize{0, 2}));
    window.Clear();
    EXPECT_TRUE(window.Calls().empty());
}

TEST(RecordingCanvasTest, KeepsItsOwnCopyOfARasterDrawn)
{
    RecordingCanvas canvas(10, 10);
    std::vector<uint8_t> bits = {0x80, 0, 0, 0};
    canvas.DrawMonoRaster(TMonoBits{1, 1, bits}, 0, 0, 5, 5, 0x0000FF);
    // The source is wiped after the call, so the pixel found below can come only from the copy in
    // the log.
    bits.assign(4, 0);
    const TCanvasCall& call = canvas.Calls().back();
    EXPECT_TRUE(call.Raster.View().Pixel(0, 0));
    EXPECT_EQ(call.Ints, (std::vector<int32_t>{0, 0, 5, 5, 0x0000FF}));
}

}  // namespace
}  // namespace kartolo
