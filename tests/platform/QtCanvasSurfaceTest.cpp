// Pixels of 1-bit rasters, text, memory surfaces and copies through QtCanvas.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPicture>
#include <vector>

#include "CanvasPixels.h"
#include "base/RecordingCanvas.h"
#include "platform/qt/QtCanvas.h"

namespace kartolo {
namespace {

using namespace kartolo::test;

// Draws on a small canvas with a known background and compares the pixels read back, as a picture
// of letters, a single colour or the bounding box of pixels that meet a condition. The fixture
// gives each of its tests a fresh 32 × 24 canvas flooded with green, so g in a picture marks a
// pixel nothing has drawn on. Stretch mode, clip, font and background stay set until changed, so
// the order of calls inside a test matters. The last tests do without the fixture: two draw
// through a QPainter from outside, and one checks the image handed out by Finish.
class QtCanvasSurfaces : public ::testing::Test {
protected:
    QtCanvas canvas{32, 24};
    void SetUp() override { canvas.FillRect(0, 0, 32, 24, Green); }
    std::string Part(int left, int top, int width, int height) const
    {
        return Picture(canvas.Image(), left, top, width, height);
    }
    TColor At(int x, int y) const { return ColorAt(canvas.Image(), x, y); }
};

TEST_F(QtCanvasSurfaces, MonoRasterSetsItsPixelsInOneColourAndLeavesTheRest)
{
    // Top row "#.#", bottom row ".#.", stored bottom row first.
    const std::vector<uint8_t> bits = {0x40, 0, 0, 0, 0xA0, 0, 0, 0};
    // The box is given as corner, width and height. Stretching 3 × 2 pixels over 6 × 4 doubles
    // both directions: 0xA0, stored last, is the top row and colours columns 2–3 and 6–7 of rows 1
    // and 2.
    canvas.DrawMonoRaster(TMonoBits{3, 2, bits}, 2, 1, 6, 4, Red);
    EXPECT_EQ(Part(1, 1, 8, 4),
              "grrggrrg\n"
              "grrggrrg\n"
              "gggrrggg\n"
              "gggrrggg\n");

    // Nothing for a raster short of bits or an empty box.
    canvas.DrawMonoRaster(TMonoBits{40, 2, bits}, 10, 1, 6, 4, Black);
    canvas.DrawMonoRaster(TMonoBits{3, 2, bits}, 10, 1, 0, 4, Black);
    // A row of 40 pixels takes two 32-bit words, so two rows need 16 bytes and bits holds 8.
    // Finding no black pixel gives the null QRect().
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Black; }), QRect());
}

TEST_F(QtCanvasSurfaces, ShrinkingARasterFollowsTheStretchMode)
{
    // Top row "#.#.", bottom row "####".
    const std::vector<uint8_t> bits = {0xF0, 0, 0, 0, 0xA0, 0, 0, 0};
    // Reducing 4 × 2 to 2 × 1 makes one pixel of each 2 × 2 block, and in both blocks the top
    // right pixel is clear. No stretch mode is set before the first draw, so BlackOnWhite is also
    // the mode a canvas starts with.
    const TMonoBits raster{4, 2, bits};
    // BlackOnWhite keeps a pixel set only when all its source pixels are set.
    canvas.DrawMonoRaster(raster, 10, 1, 2, 1, Red);
    // ColorOnColor keeps the first source pixel of each block.
    canvas.SetStretchMode(StretchMode::ColorOnColor);
    // The top left pixel of both blocks is set, so both come out red; row 2, between the two
    // results, stays green.
    canvas.DrawMonoRaster(raster, 10, 3, 2, 1, Red);
    EXPECT_EQ(Part(10, 1, 2, 3), "gg\ngg\nrr\n");
}

TEST_F(QtCanvasSurfaces, ARasterStretchedFarBeyondTheSurfaceDrawsItsVisiblePart)
{
    const std::vector<uint8_t> bits = {0x80, 0, 0, 0, 0x00, 0, 0, 0};  // top row clear
    // The box spans rows −20 to 29, 25 rows for each source row, so the set bottom row begins at
    // −20 + 25 = 5 and 19 rows of it are on the surface. Cutting the box to the surface without
    // adjusting the source would move that boundary.
    canvas.DrawMonoRaster(TMonoBits{1, 2, bits}, -1000000000, -20, 2000000000, 50, Red);
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Red; }), QRect(0, 5, 32, 19));
    canvas.SetClipRect(4, 10, 6, 12);
    // The box ends at row 24 and its halves meet near row −500,000,000, so the visible part
    // belongs wholly to the set row and only the 2 × 2 clip limits it.
    canvas.DrawMonoRaster(TMonoBits{1, 2, bits}, 0, -1000000000, 32, 1000000024, Blue);
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Blue; }), QRect(4, 10, 2, 2));
}

TEST_F(QtCanvasSurfaces, CaptionFontIsTheTimesMetricTwinSizedByItsCell)
{
    const std::string text = "Kartolo Москва";
    // A cell of 71 pixels is a 64-pixel em of the face (ascent plus descent
    // is 1.107 em).
    canvas.SetFont(TFont::Caption(71));
    const TSize size = canvas.MeasureText(text);
    QFont twin(QStringLiteral("Liberation Serif"));
    twin.setBold(true);
    twin.setPixelSize(64);
    // The expected width is the plain sum of scaled advances, so the reference font goes without
    // hinting and kerning, either of which could change it.
    twin.setHintingPreference(QFont::PreferNoHinting);
    twin.setKerning(false);
    // Qt quietly substitutes another family when the requested one is missing; the test stops here
    // rather than compare the widths of a wrong face.
    ASSERT_EQ(QFontInfo(twin).family(), QStringLiteral("Liberation Serif"));
    const QString qtext = QString::fromStdString(text);
    EXPECT_EQ(size.Width, qRound(QFontMetricsF(twin).horizontalAdvance(qtext)));
    EXPECT_EQ(size.Height, 71);

    // The escapement does not change the measure; a cell below 1 measures nothing.
    canvas.SetFont(TFont::Caption(71, 900));
    EXPECT_EQ(canvas.MeasureText(text), size);
    canvas.SetFont(TFont::Caption(0));
    EXPECT_EQ(canvas.MeasureText(text), (TSize{0, 0}));
    canvas.SetFont(TFont::Default());
    EXPECT_EQ(canvas.MeasureText("x").Height, 16);
}

TEST_F(QtCanvasSurfaces, TextCellStartsAtThePointAndIsFilledOnlyWhenOpaque)
{
    canvas.FillRect(0, 0, 32, 24, White);
    canvas.SetFont(TFont::Caption(16));
    const TSize size = canvas.MeasureText("HH");
    canvas.SetBackgroundColor(Red);
    // No background mode has been set yet, so this also shows that a canvas starts opaque: the red
    // cell covers exactly the measured width by 16 rows.
    canvas.DrawText(5, 4, "HH");
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c != White; }),
              QRect(5, 4, size.Width, 16));
    const QRect ink = BoundsOf(canvas.Image(), IsInk);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(5, 4, size.Width, 16).contains(ink));

    canvas.FillRect(0, 0, 32, 24, White);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.DrawText(5, 4, "HH");
    // Red is still the background colour, so a red pixel here would mean the cell was filled in
    // spite of the mode.
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c == Red; }), QRect());
    const QRect bareInk = BoundsOf(canvas.Image(), IsInk);
    ASSERT_FALSE(bareInk.isNull());
    EXPECT_TRUE(QRect(5, 4, size.Width, 16).contains(bareInk));
}

TEST_F(QtCanvasSurfaces, EscapementTurnsTextCounterClockwiseAboutItsCellCorner)
{
    canvas.FillRect(0, 0, 32, 24, White);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.SetTextColor(Black);
    canvas.SetFont(TFont::Caption(12, 900));
    canvas.DrawText(4, 22, "HH");
    const QRect ink = BoundsOf(canvas.Image(), IsInk);
    ASSERT_FALSE(ink.isNull());
    // Reading upwards: the text runs from the corner towards the top and its
    // cell lies to the right of the corner.
    EXPECT_GE(ink.left(), 4);
    EXPECT_LT(ink.right(), 4 + 12);
    EXPECT_LE(ink.bottom(), 22);
    // Unturned text would begin at row 22 and run down; two letters on end must reach above row
    // 12.
    EXPECT_LT(ink.top(), 22 - 10);
}

TEST_F(QtCanvasSurfaces, MemorySurfacesStartBlackAndCopyAtTheirSize)
{
    std::unique_ptr<Canvas> picture = canvas.CreateMemorySurface(4, 3);
    ASSERT_EQ(picture->Size(), (TSize{4, 3}));
    picture->SetPen(TPen::Solid(1, Red));
    // The end point is left out, so x 0 to 3 fill the row; the rows above and below keep their
    // initial black and appear as # in the copy.
    picture->DrawLine(0, 1, 4, 1);
    canvas.CopySurface(*picture, 5, 6, 4, 3);
    EXPECT_EQ(Part(4, 5, 6, 5),
              "gggggg\n"
              "g####g\n"
              "grrrrg\n"
              "g####g\n"
              "gggggg\n");

    // Copies are clipped like all drawing.
    canvas.SetClipRect(0, 0, 12, 24);
    canvas.CopySurface(*picture, 10, 0, 4, 3);
    // The clip's right edge excludes column 12, so of the copy's columns 10 to 13 only 10 and 11
    // arrive.
    EXPECT_EQ(Part(9, 0, 5, 1), "g##gg\n");
}

TEST_F(QtCanvasSurfaces, StretchedCopiesFollowTheStretchMode)
{
    std::unique_ptr<Canvas> strip = canvas.CreateMemorySurface(4, 1);
    strip->FillRect(0, 0, 4, 1, White);
    strip->FillRect(1, 0, 2, 1, Black);  // white, black, white, white
    // Columns 0 and 1 are white and black and merge to black; columns 2 and 3 are both white and
    // stay white.
    canvas.CopySurface(*strip, 0, 0, 2, 1);
    canvas.CopySurface(*strip, 0, 2, 8, 2);
    canvas.SetStretchMode(StretchMode::ColorOnColor);
    // Now the first column of each pair wins, 0 and 2, both white, and the black one disappears.
    canvas.CopySurface(*strip, 0, 1, 2, 1);
    EXPECT_EQ(Part(0, 0, 9, 4),
              "#.ggggggg\n"
              "..ggggggg\n"
              "..##....g\n"
              "..##....g\n");
}

TEST_F(QtCanvasSurfaces, SurfacesThatCannotBeMadeTakeEveryCallAndDrawNothing)
{
    for (auto [width, height] : {std::pair{0, 5}, std::pair{5, -1}, std::pair{1 << 30, 1 << 30}}) {
        std::unique_ptr<Canvas> inert = canvas.CreateMemorySurface(width, height);
        ASSERT_TRUE(inert);
        // A surface that could not be made is still a Canvas object, only of size zero, so callers
        // can draw on it or copy from it without a null check.
        EXPECT_EQ(inert->Size(), (TSize{0, 0}));
        inert->FillRect(0, 0, 5, 5, Red);
        inert->SetFont(TFont::Caption(12));
        inert->DrawText(0, 0, "x");
        canvas.CopySurface(*inert, 0, 0, 5, 5);
    }
    RecordingCanvas foreign(5, 5);
    canvas.CopySurface(foreign, 0, 0, 5, 5);
    EXPECT_EQ(BoundsOf(canvas.Image(), [](TColor c) { return c != Green; }), QRect());
}

TEST(QtCanvasOnAPainter, DrawsThroughItAndGivesItsStateBack)
{
    QImage image(10, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::green, 4));
    {
        // The canvas has a block of its own because the painter gets its state back when the
        // canvas is destroyed; the checks on pen and transform must come after that.
        QtCanvas canvas(painter);
        EXPECT_EQ(canvas.Size(), (TSize{10, 6}));
        EXPECT_TRUE(canvas.Image().isNull());
        canvas.SetPen(TPen::Solid(1, Red));
        canvas.SetRotation(0, 0, 0, 1);
        // The quarter turn takes (x, y) to (−y, x): the line runs from (2, 1) to (2, 4) and,
        // without its end point, colours rows 1 to 3 of column 2.
        canvas.DrawLine(1, -2, 4, -2);
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.pen().width(), 4);
    EXPECT_TRUE(painter.worldTransform().isIdentity());
    painter.end();
    EXPECT_EQ(Picture(image, 1, 0, 3, 5), "...\n.r.\n.r.\n.r.\n...\n");
}

TEST(QtCanvasOnAPainter, CopiesOntoAVectorDeviceKeepTheirPixels)
{
    QtCanvas source(3, 2);
    source.FillRect(0, 0, 3, 2, Red);
    QPicture recording;
    {
        QPainter painter(&recording);
        // Declared after the painter, the canvas is destroyed first, while the painter is still
        // active; then the painter ends and the recording is complete.
        QtCanvas canvas(painter);
        canvas.CopySurface(source, 1, 1, 3, 2);
    }
    // Repainting the source before the replay shows that the recording holds pixels of its own: a
    // mere reference to the source would replay blue.
    source.FillRect(0, 0, 3, 2, Blue);

    QImage image(6, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter replay(&image);
    replay.drawPicture(0, 0, recording);
    replay.end();
    EXPECT_EQ(Picture(image, 0, 0, 5, 4), ".....\n.rrr.\n.rrr.\n.....\n");
}

TEST(QtCanvasFinish, HandsThePictureOverAndDrawsNoMore)
{
    QtCanvas canvas(3, 1);
    canvas.FillRect(0, 0, 3, 1, Blue);
    const QImage picture = canvas.Finish();
    canvas.FillRect(0, 0, 3, 1, Red);
    EXPECT_EQ(Picture(picture, 0, 0, 3, 1), "bbb\n");
    EXPECT_TRUE(canvas.Image().isNull());
    EXPECT_EQ(canvas.Size(), (TSize{0, 0}));
}

}  // namespace
}  // namespace kartolo
