// zcmtool render: the picture file and the command's errors.

#ifdef ZCMTOOL_RENDER

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <QImage>
#include <sstream>

#include "Commands.h"
#include "model/MapDocument.h"
#include "model/MapFileWriter.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "support/CapturedMessages.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

// One page (grey, as every page read from a file) with a red 10 × 10 bitmap at (10, 10).
std::string SmallMap()
{
    Ref<TMapDocument> doc = MakeRef<TMapDocument>();
    TMapPage* page = doc->Pages()->Page(doc->Pages()->Add());
    TMapObjects* layer = page->Layer(page->AddLayer());
    TMapObject* o = layer->Item(layer->Add(ObjectBitmap));
    // Ten rows share 40 bytes, so a row takes 4 bytes although its 10 pixels would fit in 2.
    o->SetBitmap(10, 10, std::vector<uint8_t>(40, 0xFF));
    o->SetPosition(10, 10);
    // Red sits in the low byte, the reverse of the order in QRgb; the tests expect qRgb(255, 0, 0)
    // for it.
    o->SetColor(0x0000FF);
    return test::WriteTempFile("render.zcm", WriteMapFile(*doc, 4));
}

// The file is loaded anew at each call, so a test may render to the same name again and see the
// latest picture.
QRgb Pixel(const std::string& path, int x, int y) { return QImage(QString::fromStdString(path)).pixel(x, y); }

struct RenderRun {
    int status = -1;
    std::string out, err;
};

RenderRun RunRender(zcmtool::RenderRequest request)
{
    std::ostringstream out, err;
    RenderRun run;
    run.status = zcmtool::Render(request, out, err);
    run.out = out.str(), run.err = err.str();
    return run;
}

// A request that should succeed; the tests alter single fields of the copy they get. The grid is
// set to 0 so that the pixels checked show the page colour or the bitmap.
zcmtool::RenderRequest Request(const std::string& map, const std::string& output)
{
    zcmtool::RenderRequest request;
    request.mapPath = map;
    request.output = output;
    request.size = "40x30";
    request.grid = 0;
    return request;
}

TEST(RenderCommand, PaintsThePageIntoAPngOfTheGivenSize)
{
    const std::string map = SmallMap(), png = testing::TempDir() + "render.png";
    RenderRun run = RunRender(Request(map, png));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(40, 30));
    EXPECT_EQ(Pixel(png, 0, 0), qRgb(127, 127, 127));
    EXPECT_EQ(Pixel(png, 15, 15), qRgb(255, 0, 0));

    // With the origin at 5 and a scale of 200 percent, the bitmap's edges 10 and 20 move to (10 -
    // 5) * 2 = 10 and (20 - 5) * 2 = 30. Pixels 10 to 29 are red and 9 is still page.
    zcmtool::RenderRequest moved = Request(map, png);
    moved.origin = "5,5";
    moved.scale = 200;
    ASSERT_EQ(RunRender(moved).status, 0);
    EXPECT_EQ(Pixel(png, 9, 9), qRgb(127, 127, 127));
    EXPECT_EQ(Pixel(png, 10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(png, 29, 29), qRgb(255, 0, 0));

    // The content box (10, 10, 10, 10) has its centre at (15, 15), which
    // comes to the centre (20, 15) of the 40 x 30 picture.
    zcmtool::RenderRequest centred = Request(map, png);
    centred.centre = true;
    run = RunRender(centred);
    ASSERT_EQ(run.status, 0);
    // Half the picture is 20 x 15, so the origin is 15 - 20 = -5 and 15 - 15 = 0. The bitmap then
    // covers 15 to 24 across and 10 to 19 down, and the four pixels below lie just inside and just
    // outside its corners.
    EXPECT_NE(run.out.find("origin -5,0"), std::string::npos) << run.out;
    EXPECT_EQ(Pixel(png, 14, 10), qRgb(127, 127, 127));
    EXPECT_EQ(Pixel(png, 15, 10), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(png, 24, 19), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(png, 25, 20), qRgb(127, 127, 127));
}

TEST(RenderCommand, ANameEndingInPdfGivesAOnePagePdfOfThePicture)
{
    // The capitals are deliberate input: the ending must be recognised whatever its case.
    const std::string map = SmallMap(), pdf = testing::TempDir() + "render.PDF";
    const RenderRun run = RunRender(Request(map, pdf));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string stem = testing::TempDir() + "render-pdf";
    // A picture left by an earlier run could otherwise be read as this run's result.
    std::remove((stem + ".png").c_str());
    // At the page's 96 dots per inch the page is the picture's 40 x 30 pixels
    // (the reader rounds a half point up).
    ASSERT_EQ(std::system(("pdftoppm -r 96 -png -singlefile '" + pdf + "' '" + stem + "'").c_str()), 0);
    const std::string png = stem + ".png";
    const QSize size = QImage(QString::fromStdString(png)).size();
    EXPECT_NEAR(size.width(), 40, 1);
    EXPECT_NEAR(size.height(), 30, 1);
    const QRgb inside = Pixel(png, 15, 15), outside = Pixel(png, 2, 2);
    // The colours have been through a PDF and another program's rasteriser, so they are held to
    // ranges, at points well away from the bitmap's edges.
    EXPECT_GT(qRed(inside), 200);
    EXPECT_LT(qGreen(inside), 60);
    EXPECT_NEAR(qRed(outside), 127, 12);
    EXPECT_NEAR(qBlue(outside), 127, 12);
}

TEST(RenderCommand, BadRequestsFailWithAMessage)
{
    // This has to be in place before the first run, as the count at the end covers all of them.
    test::CapturedMessages messages;
    const std::string map = SmallMap(), png = testing::TempDir() + "bad.png";
    struct Case {
        // Lambdas without captures convert to plain function pointers. Each one spoils a single
        // field of a good request, so the failure can come from that field alone.
        void (*change)(zcmtool::RenderRequest&);
        const char* message;
    } cases[] = {
        {[](zcmtool::RenderRequest& r) { r.page = 3; }, "the map has no page 3 (it has 1)"},
        {[](zcmtool::RenderRequest& r) { r.size = "0x10"; }, "--size"},
        {[](zcmtool::RenderRequest& r) { r.size = "64"; }, "--size"},
        {[](zcmtool::RenderRequest& r) { r.origin = "a,b"; }, "--origin"},
        {[](zcmtool::RenderRequest& r) { r.scale = -5; }, "--scale"},
        {[](zcmtool::RenderRequest& r) { r.output = "/nonexistent-folder/x.png"; }, "cannot write"},
    };
    for (const Case& c : cases) {
        zcmtool::RenderRequest request = Request(map, png);
        c.change(request);
        const RenderRun run = RunRender(request);
        EXPECT_NE(run.status, 0) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    const RenderRun missing = RunRender(Request(testing::TempDir() + "no-such-map.zcm", png));
    EXPECT_NE(missing.status, 0);
    // The one message belongs to the map that does not exist. The six bad requests before it
    // report through err and must add nothing here.
    EXPECT_EQ(messages.texts.size(), 1u);
}

}  // namespace
}  // namespace kartolo

#endif
