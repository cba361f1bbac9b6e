// Pictures at a device pixel ratio of 2: the drawing calls keep their pixels,
// the picture holds twice as many in each direction, and text is sharp.

#include <gtest/gtest.h>

#include <QImage>

#include "CanvasPixels.h"
#include "base/RecordingCanvas.h"
#include "model/MapDocument.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "platform/qt/QtCanvas.h"
#include "render/OffscreenViewWindow.h"
#include "render/PagePainter.h"

namespace kartolo {
namespace {

using test::BoundsOf;
using test::ColorAt;
using test::IsInk;

// Draws the same text with the same coordinates at either ratio, so a difference between two
// results comes from the ratio alone.
QImage CaptionPicture(double dpr)
{
    QtCanvas canvas(200, 60, dpr);
    canvas.FillRect(0, 0, 200, 60, test::White);
    canvas.SetFont(TFont::Caption(24));
    canvas.SetTextColor(test::Black);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.DrawText(10, 10, "Жук Ёж");
    return canvas.Finish();
}

TEST(HiDpiCanvas, TextHasTwiceThePixelHeight)
{
    const QImage single = CaptionPicture(1), twice = CaptionPicture(2);
    EXPECT_EQ(single.size(), QSize(200, 60));
    EXPECT_EQ(twice.size(), QSize(400, 120));
    EXPECT_EQ(twice.devicePixelRatio(), 2.0);
    const QRect a = BoundsOf(single, IsInk), b = BoundsOf(twice, IsInk);
    // Two empty boxes would pass the comparisons below, so both pictures must first be shown to
    // contain ink. The tolerances are there because smoothed glyph edges can cross the ink
    // threshold a pixel earlier or later.
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_NEAR(b.height(), 2 * a.height(), 2);
    EXPECT_NEAR(b.width(), 2 * a.width(), 4);
    EXPECT_NEAR(b.top(), 2 * a.top(), 2);
}

TEST(HiDpiCanvas, ShapesKeepTheirPixelsAtTwiceTheResolution)
{
    QtCanvas canvas(20, 20, 2);
    canvas.FillRect(0, 0, 20, 20, test::White);
    canvas.SetPen(TPen::Solid(1, test::Red));
    canvas.DrawLine(2, 5, 12, 5);
    canvas.SetPen(TPen::None());
    canvas.SetBrush(TBrush::Solid(test::Blue));
    canvas.DrawRectangle(4, 10, 8, 14);
    canvas.FillRect(15, 15, 17, 17, test::Green);
    const QImage picture = canvas.Finish();
    // The one-pixel line covers both device rows of its pixel row.
    EXPECT_EQ(ColorAt(picture, 10, 10), test::Red);
    EXPECT_EQ(ColorAt(picture, 10, 11), test::Red);
    EXPECT_EQ(ColorAt(picture, 10, 9), test::White);
    EXPECT_EQ(ColorAt(picture, 10, 12), test::White);
    // Without a pen the rectangle's interior is (4, 10)–(7, 13): device 8..13.
    EXPECT_EQ(BoundsOf(picture, [](TColor c) { return c == test::Blue; }), QRect(8, 20, 6, 6));
    // FillRect leaves out only its right and bottom edges: 15 to 17 is two pixels, or four device
    // pixels from 30. DrawRectangle without a pen loses one more, so 4 to 8 above gives three
    // pixels, or six device pixels.
    EXPECT_EQ(BoundsOf(picture, [](TColor c) { return c == test::Green; }), QRect(30, 30, 4, 4));
}

TEST(HiDpiCanvas, PagePaintedIntoADenseWindowHasSharpCaptions)
{
    // Builds a fresh document for each ratio, so no view or painted state carries over from one
    // measurement to the next.
    auto captionHeight = [](double dpr) {
        Ref<TMapDocument> doc = MakeRef<TMapDocument>();
        TMapPage* page = doc->Pages()->Page(doc->Pages()->Add());
        TMapObjects* layer = page->Layer(page->AddLayer());
        TMapObject* o = layer->Item(layer->Add(ObjectSymbolList));
        o->SetPosition(20, 20);
        o->SetWidth(100), o->SetHeight(40);
        o->SetCaptionSize(20);
        o->SetCaptionColor(0);
        o->Params()->SetText(MapObjectParam::Caption, "\xC6\xF3\xEA");  // "Жук"
        // A white ground without a grid keeps both from being counted as ink when the caption is
        // measured.
        page->SetBGColor(0xFFFFFF);
        page->SetGridStep(0);
        page->SetScale(100);
        page->SetViewCoord(0, 0);
        QtCanvas target(160, 100, dpr);
        TOffscreenViewWindow window(target);
        // The view is 160 by 100 at both ratios; only the target behind the window gets denser.
        doc->SetView(&window, 0, 100, 160, 0);
        PaintPage(page);
        // The document is declared before the window and so is destroyed after it. Detaching the
        // view here keeps it from holding a pointer to a window that is gone.
        doc->SetView(nullptr, 0, 0, 0, 0);
        EXPECT_EQ(window.Presented(), 1);
        return BoundsOf(target.Finish(), IsInk).height();
    };
    const int single = captionHeight(1), twice = captionHeight(2);
    // If no caption were drawn, both heights would be 0 and the doubling check would still pass.
    ASSERT_GT(single, 5);
    EXPECT_NEAR(twice, 2 * single, 2);
}

}  // namespace
}  // namespace kartolo
