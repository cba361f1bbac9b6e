/*
 * Checks picture export against a page whose shapes and colours are known in advance. The fixture
 * builds the page and hands the exporter a plain green view image. Each test then replaces the
 * file name question with a fixed answer, runs the save and reads the file back from a temporary
 * folder. Expected sizes and pixels follow from the map coordinates and the scale in percent.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "dialogs/Tzeldialogs.h"
#include "model/MapDocument.h"
#include "model/MapObjects.h"
#include "model/MapPages.h"
#include "viewer/ExportImage.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

// Corners are in map units. The colour has blue in its high byte and red in its low byte, so
// 0xFF0000 comes out as qRgb(0, 0, 255).
void AddArea(TMapObjects& layer, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t colour)
{
    TMapObject* o = layer.Item(layer.Add(ObjectPolyline));
    for (auto [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) o->AddTop(x, y);
    o->SetLineWidth(0);
    o->SetColor(colour);
}

class ExportImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        page = doc.Pages()->Page(doc.Pages()->Add());
        TMapObjects& layer = *page->Layer(page->AddLayer());
        // The white area goes in first and so lies under the other two; its 2000 by 1000 units
        // also set the picture size the tests expect.
        AddArea(layer, 0, 0, 2000, 1000, 0xFFFFFF);
        AddArea(layer, 0, 400, 2000, 600, 0xFF0000);  // blue band
        AddArea(layer, 1200, 100, 1400, 300, 0x0000FF);  // red square
        session.PageSelected(page);
        dialogs.SetLibraryFolder("/nonexistent");
        QImage view(64, 48, QImage::Format_RGB32);
        view.fill(qRgb(0, 200, 0));
        // The image is captured by value because the callback is used long after SetUp has
        // returned.
        exporter = std::make_unique<TExportImage>(session, dialogs, [view] { return view; });
    }

    bool SaveAs(const QString& name)
    {
        const QString path = dir.filePath(name);
        exporter->AskFileName = [path] { return path; };
        return exporter->SaveClick();
    }

    // Members are destroyed in reverse order, so the exporter goes before the dialogs, session and
    // document it was set up with.
    QTemporaryDir dir;
    TMapDocument doc;
    TMapPage* page = nullptr;
    TViewerSession session;
    TZelDialogs dialogs;
    std::unique_ptr<TExportImage> exporter;
};

TEST_F(ExportImageTest, TheViewIsSavedAsPngOrPdfByTheName)
{
    ASSERT_TRUE(SaveAs("view.png"));
    const QImage png(dir.filePath("view.png"));
    EXPECT_EQ(png.size(), QSize(64, 48));
    EXPECT_EQ(png.pixel(10, 10), qRgb(0, 200, 0));
    ASSERT_TRUE(SaveAs("view.pdf"));
    QFile pdf(dir.filePath("view.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // No name: nothing is written.
    exporter->AskFileName = [] { return QString(); };
    EXPECT_FALSE(exporter->SaveClick());
}

TEST_F(ExportImageTest, ThePageIsDrawnWholeAtTheChosenScaleInStrips)
{
    exporter->PageButton->setChecked(true);
    exporter->ScaleEdit->setValue(50);
    ASSERT_EQ(exporter->PagePictureSize(), QSize(1000, 500));
    ASSERT_TRUE(SaveAs("page.png"));
    const QImage png = QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(1000, 500));
    // The band spans map y 400 … 600, pixels 200 … 300, across every strip edge.
    for (int y : {190, 310}) EXPECT_EQ(png.pixel(500, y), qRgb(255, 255, 255)) << y;
    // Rows 255 and 256 are neighbours on either side of a multiple of 256, and 999 is the last
    // column.
    for (int y : {205, 255, 256, 295}) EXPECT_EQ(png.pixel(999, y), qRgb(0, 0, 255)) << y;
    // The square's map x of 1200 to 1400 becomes pixels 600 to 700 at 50 percent, so 650 is inside
    // it and 590 is just left of it.
    EXPECT_EQ(png.pixel(650, 100), qRgb(255, 0, 0));
    EXPECT_EQ(png.pixel(590, 100), qRgb(255, 255, 255));
    // The scale asked for decides the size, whatever the field shows.
    EXPECT_EQ(exporter->RenderPage(10).size(), QSize(200, 100));
}

TEST_F(ExportImageTest, APictureTooLargeIsRefusedAndNothingIsWritten)
{
    exporter->PageButton->setChecked(true);
    exporter->ScaleEdit->setValue(1000);  // 20000 pixels across
    EXPECT_FALSE(SaveAs("huge.png"));
    EXPECT_FALSE(QFile::exists(dir.filePath("huge.png")));
    // Without a page there is nothing to draw.
    session.PageSelected(nullptr);
    EXPECT_FALSE(exporter->PagePictureSize());
    // The page is still the chosen source, so the save must fail rather than fall back to the view
    // image.
    EXPECT_FALSE(SaveAs("none.png"));
}

}  // namespace
}  // namespace kartolo
