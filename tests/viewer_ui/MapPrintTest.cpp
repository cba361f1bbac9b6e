/*
 * Checks the print form on a map whose colours tell which part of it landed on which sheet. A test
 * prepares the form with a page and an area, chooses a printer and a mode, and reads the outcome
 * from Layout(), whose sheet selection is changed by clicks on the preview and obeyed by the
 * printing. The PDF output is turned back into pictures with the external pdftoppm tool and probed
 * by colour. The test on a real print queue is skipped when no such queue exists.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/Tzeldialogs.h"
#include "model/MapDocument.h"
#include "model/MapObjects.h"
#include "model/MapPages.h"
#include "viewer/Umapprint.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

constexpr int32_t Blue = 0xFF0000;  // 0x00BBGGRR
constexpr int32_t Red = 0x0000FF;

// Adds the four corners in order without repeating the first. Later areas cover earlier ones,
// which is why SetUp() adds the white ground first.
void AddArea(TMapObjects& layer, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t colour)
{
    TMapObject* o = layer.Item(layer.Add(ObjectPolyline));
    o->AddTop(left, top);
    o->AddTop(right, top);
    o->AddTop(right, bottom);
    o->AddTop(left, bottom);
    o->SetLineWidth(0);
    o->SetColor(colour);
}

// A 2000 × 1000 map: a blue band right across its middle and a red square
// that only the right half holds, so sheet order shows in the pictures.
class MapPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = doc.Pages()->Page(doc.Pages()->Add());
        page->SetDiscret(100);
        TMapObjects& layer = *page->Layer(page->AddLayer());
        AddArea(layer, 0, 0, 2000, 1000, 0xFFFFFF);
        AddArea(layer, 0, 400, 2000, 600, Blue);
        AddArea(layer, 1200, 100, 1400, 300, Red);
        // Pointing at a folder that does not exist keeps a real dialog library, and with it a box
        // that waits for an answer, out of the tests.
        dialogs.SetLibraryFolder("/nonexistent");
        print = std::make_unique<TMapPrint>(session, dialogs);
        ASSERT_TRUE(dir.isValid());
    }

    // A failed assertion leaves this helper but not the test that called it, so a missing printer
    // can show up as further failures there.
    void ChoosePrinter(const QString& name)
    {
        const int index = print->PrintersBox->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        // setCurrentIndex() signals nothing when the index stays the same, so the handler is
        // called directly. That lets a test choose the same printer again and still get a new
        // layout.
        print->PrintersBox->setCurrentIndex(index);
        print->PrintersBoxChange();
    }

    void PrepareManual(int nx, int ny)
    {
        ASSERT_TRUE(print->Prepare(page, 0, 0, 2000, 1000));
        ChoosePrinter(TMapPrint::PdfPrinterName);
        // Manual mode has to come before the counts: in the other modes the layout works them out
        // itself and the fields are disabled.
        print->RadioButton1->click();
        print->HorizontalCount->setValue(nx);
        print->VerticalCount->setValue(ny);
        ASSERT_EQ(print->Layout().CountX(), nx);
        ASSERT_EQ(print->Layout().CountY(), ny);
    }

    // The PDF's pages as pictures at 30 dpi (248 × 351 for A4).
    std::vector<QImage> PrintToPdf()
    {
        const QString pdf = dir.filePath("map.pdf");
        print->AskPdfFileName = [pdf] { return pdf; };
        print->BitBtn1Click();
        std::vector<QImage> pages;
        // No file means that printing failed or had nothing to do, and the caller gets an empty
        // list.
        if (!QFile::exists(pdf)) return pages;
        // 30 dpi is a tenth of the layout's 300 dpi, so a printer pixel divided by ten gives the
        // pixel to probe in these pictures.
        QProcess::execute("pdftoppm", {"-r", "30", "-png", pdf, dir.filePath("page")});
        QDir folder(dir.path());
        // Sorting by name gives page order because pdftoppm pads its page numbers to equal length.
        // The folder is shared within a test, so pages of an earlier call would be listed again.
        for (const QString& name : folder.entryList({"page*.png"}, QDir::Files, QDir::Name))
            pages.push_back(QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32));
        return pages;
    }

    TMapDocument doc;
    TMapPage* page = nullptr;
    TViewerSession session;
    TZelDialogs dialogs;
    // Declared after the session and the dialogs it is made with, so it is destroyed before them.
    std::unique_ptr<TMapPrint> print;
    QTemporaryDir dir;
};

// The thresholds are loose, because smoothing at 30 dpi can shift a pure colour a little.
bool IsBlue(QRgb c) { return qBlue(c) > 160 && qRed(c) < 90 && qGreen(c) < 90; }
bool IsRed(QRgb c) { return qRed(c) > 160 && qBlue(c) < 90 && qGreen(c) < 90; }
bool IsWhite(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }

TEST_F(MapPrintTest, AnEmptyPageOrNoPageOpensNothing)
{
    EXPECT_FALSE(print->Prepare(nullptr, 0, 0, 0, 0));
    // A page just added has no layers and so no content to take an area from.
    TMapPage* empty = doc.Pages()->Page(doc.Pages()->Add());
    EXPECT_FALSE(print->Prepare(empty, 0, 0, 0, 0));
    // The content box stands in for a rectangle of zeros.
    ASSERT_TRUE(print->Prepare(page, 0, 0, 0, 0));
    EXPECT_EQ(print->Layout().Area().W, 2000);
    EXPECT_EQ(print->Layout().Area().H, 1000);
}

TEST_F(MapPrintTest, ThePrinterLinesAndTheModesRecompute)
{
    ASSERT_TRUE(print->Prepare(page, 0, 0, 2000, 1000));
    // The PDF printer is the last entry, after whatever real printers the machine has.
    EXPECT_EQ(print->PrintersBox->itemText(print->PrintersBox->count() - 1), TMapPrint::PdfPrinterName);
    ChoosePrinter(TMapPrint::PdfPrinterName);
    // A4 at 300 dpi; where the print system defines A4 in whole points it is
    // a pixel narrower.
    const TPrinterPage& a4 = print->Layout().Printer();
    EXPECT_NEAR(a4.Width, 2480, 1);
    EXPECT_NEAR(a4.Height, 3508, 1);
    EXPECT_EQ(print->Memo1->toPlainText(), QString::fromUtf8("Разрешение: 300x300 dpi\nСтраница: %1x%2\nКарта: 2000x1000")
                                               .arg(a4.Width)
                                               .arg(a4.Height));

    // Automatic: one sheet holds the map; the counts show it and are off.
    EXPECT_TRUE(print->RadioButton3->isChecked());
    EXPECT_EQ(print->HorizontalCount->value(), 1);
    EXPECT_FALSE(print->HorizontalCount->isEnabled());
    // The tighter direction decides: 2480 / 2000 = 1.24 across against 3508 / 1000 = 3.508 down,
    // so the width sets the scale.
    EXPECT_FLOAT_EQ(print->Layout().K(), float(a4.Width / 2000.0));

    print->RadioButton1->click();
    EXPECT_TRUE(print->HorizontalCount->isEnabled());
    EXPECT_FALSE(print->ScaleEdit->isEnabled());
    // Three sheets across give 7440 / 2000 = 3.72, which is now more than the 3.508 that one sheet
    // allows down.
    print->HorizontalCount->setValue(3);
    EXPECT_EQ(print->Layout().CountX(), 3);
    EXPECT_FLOAT_EQ(print->Layout().K(), float(a4.Height / 1000.0));  // the height decides now

    // 1:1000 at a metre a unit: 2 km is 200 cm on 21 cm paper.
    print->RadioButton2->click();
    EXPECT_FALSE(print->HorizontalCount->isEnabled());
    EXPECT_TRUE(print->ScaleEdit->isEnabled());
    // 200 / 21 is about 9.5, rounded up because a partly filled sheet is still a sheet.
    EXPECT_EQ(print->HorizontalCount->value(), 10);
    print->ScaleEdit->setValue(5000);  // 40 cm: two sheets
    // 40 / 21 is about 1.9, so two sheets.
    EXPECT_EQ(print->HorizontalCount->value(), 2);
    EXPECT_EQ(print->Layout().Mode(), TSheetMode::Scale);

    print->RadioButton3->click();
    EXPECT_EQ(print->Layout().Mode(), TSheetMode::Automatic);
    EXPECT_EQ(print->HorizontalCount->value(), 1);
}

TEST_F(MapPrintTest, AClickCrossesASheetOutInRedAndAnotherPrinterBringsItBack)
{
    PrepareManual(2, 2);
    print->show();
    // The window has to be on screen before the preview has its final size and can take a real
    // mouse click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(print.get()));
    QWidget& preview = *print->Preview();
    EXPECT_EQ(preview.size(), QSize(500 - 185, 350));
    // Computed with the preview's actual size, so the cell lies where the widget draws it and
    // looks for clicks.
    const TPreviewGeometry g = print->Layout().Preview(preview.width(), preview.height());
    const TPixelRect cell = print->Layout().Cell(g.Sheets, 1);
    // The two strokes of the cross meet at the centre, so one pixel there is enough to find the
    // red.
    const QPoint centre(cell.Left + cell.Width / 2, cell.Top + cell.Height / 2);
    QTest::mouseClick(&preview, Qt::LeftButton, {}, centre);
    EXPECT_FALSE(print->Layout().Selected(1));
    EXPECT_TRUE(print->Layout().Selected(0));

    const QImage picture = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(IsRed(picture.pixel(centre))) << std::hex << picture.pixel(centre);
    const TPixelRect other = print->Layout().Cell(g.Sheets, 0);
    EXPECT_FALSE(IsRed(picture.pixel(other.Left + other.Width / 2, other.Top + other.Height / 2 + 10)));
    // Clicks outside the sheets area do nothing.
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(g.Sheets.Left - 2, 5));
    // One of four sheets is crossed out; a click that counted outside the area would have changed
    // the 3.
    EXPECT_EQ(print->Layout().SelectedCount(), 3);

    // The same printer chosen again recomputes the layout, and a new layout starts with its sheets
    // selected.
    ChoosePrinter(TMapPrint::PdfPrinterName);
    EXPECT_TRUE(print->Layout().Selected(1));
}

TEST_F(MapPrintTest, ThePdfPrinterWritesOnePagePerSheetAndTheMapRunsOnAcrossTheEdge)
{
    PrepareManual(2, 1);
    const std::vector<QImage> pages = PrintToPdf();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(print->SheetsPrinted(), 2);
    EXPECT_EQ(print->result(), QDialog::Accepted);
    const QImage& left = pages[0];
    const QImage& right = pages[1];
    // k = 2.48: the band's middle (map y 500) is at 1240 px, 124 px at 30 dpi.
    const int y = 124;
    // The last columns of the first sheet and the first ones of the second both show the band, so
    // the map goes on without a gap or a margin.
    EXPECT_TRUE(IsBlue(left.pixel(left.width() - 2, y)));
    EXPECT_TRUE(IsBlue(right.pixel(1, y)));
    EXPECT_TRUE(IsWhite(left.pixel(left.width() - 2, 30)));
    // The red square (map x 1200 … 1400) is on the second sheet only.
    EXPECT_TRUE(IsRed(right.pixel(int((1300 - 1000) * 0.248), int(200 * 0.248))));
    // Scans row 49 (200 × 0.248, cut to a whole pixel), which runs through the square's height.
    // Steps of 4 cannot jump over a square about 49 pixels wide.
    for (int x = 0; x < left.width(); x += 4) ASSERT_FALSE(IsRed(left.pixel(x, int(200 * 0.248))));
}

TEST_F(MapPrintTest, ACrossedOutSheetIsLeftOutOfThePdf)
{
    PrepareManual(2, 2);
    // The form is not shown in this test, so the preview gets its size by hand; the geometry below
    // is computed for the same 315 × 350.
    print->Preview()->resize(315, 350);
    const TPreviewGeometry g = print->Layout().Preview(315, 350);
    const TPixelRect cell = print->Layout().Cell(g.Sheets, 0);
    print->FormMouseDown(cell.Left + 2, cell.Top + 2);
    const std::vector<QImage> pages = PrintToPdf();
    // Four sheets less one. At k = 2.48 the map is 2480 pixels high and fits the upper row, yet
    // the lower row is printed as well.
    ASSERT_EQ(pages.size(), 3u);
    // Sheet 1 (top right, from map x 1000) comes first now; k = 2.48.
    EXPECT_TRUE(IsRed(pages[0].pixel(int((1300 - 1000) * 0.248), int(200 * 0.248))));
    EXPECT_EQ(print->SheetsPrinted(), 3);
}

TEST_F(MapPrintTest, WithEverySheetCrossedOutNothingIsPrintedAndTheFormCloses)
{
    PrepareManual(1, 2);
    print->Preview()->resize(315, 350);
    const TPreviewGeometry g = print->Layout().Preview(315, 350);
    for (int64_t sheet = 0; sheet < 2; ++sheet) {
        const TPixelRect cell = print->Layout().Cell(g.Sheets, sheet);
        print->FormMouseDown(cell.Left + 1, cell.Top + 1);
    }
    // Records whether the file name was asked for; with nothing to print the user must not be
    // bothered with it.
    bool asked = false;
    print->AskPdfFileName = [&asked] {
        asked = true;
        return QString();
    };
    print->BitBtn1Click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(print->SheetsPrinted(), 0);
    EXPECT_EQ(print->result(), QDialog::Accepted);
}

TEST_F(MapPrintTest, AFileThatCannotBeWrittenKeepsTheFormAndItsSheetsForAnotherTry)
{
    PrepareManual(2, 1);
    print->Preview()->resize(315, 350);
    const TPreviewGeometry g = print->Layout().Preview(315, 350);
    print->FormMouseDown(print->Layout().Cell(g.Sheets, 0).Left + 2, print->Layout().Cell(g.Sheets, 0).Top + 2);
    // The folder in this path does not exist, so the file cannot be created.
    const QString unwritable = dir.filePath("no-such-folder/map.pdf");
    print->AskPdfFileName = [unwritable] { return unwritable; };
    print->BitBtn1Click();
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_EQ(print->SheetsPrinted(), 0);
    // The form has not been accepted, so the user can try again, and the crossed-out sheet has to
    // stay as it was.
    EXPECT_NE(print->result(), QDialog::Accepted);
    EXPECT_FALSE(print->Layout().Selected(0));
    EXPECT_TRUE(print->Layout().Selected(1));

    // The second try takes a good path and prints the one sheet still selected.
    const std::vector<QImage> pages = PrintToPdf();
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(print->result(), QDialog::Accepted);
}

// Needs the private print server that scripts/test starts.
TEST_F(MapPrintTest, EachSheetIsAJobOfItsOwnOnAPrintQueue)
{
    const QString queue = qEnvironmentVariable("KARTOLO_CUPS_QUEUE");
    if (queue.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(queue))
        GTEST_SKIP() << "no private print server (scripts/test starts one with scripts/private-cupsd)";
    // Counts finished jobs by the queue name and dash that begin a job's name in the lpstat
    // listing.
    auto completedJobs = [&queue] {
        QProcess lpstat;
        lpstat.start("lpstat", {"-W", "completed", "-o", queue});
        lpstat.waitForFinished(10000);
        return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).count(queue + "-");
    };
    // The queue may hold finished jobs from earlier runs, so the difference is what counts.
    const int before = completedJobs();
    ASSERT_TRUE(print->Prepare(page, 0, 0, 2000, 1000));
    ChoosePrinter(queue);
    print->RadioButton1->click();
    print->HorizontalCount->setValue(3);
    print->BitBtn1Click();
    EXPECT_EQ(print->SheetsPrinted(), 3);
    int after = before;
    // Finishing happens in the print server, so the count is polled, 100 times 100 ms or about ten
    // seconds at most, and the loop ends early once three more jobs are done.
    for (int wait = 0; wait < 100 && after < before + 3; ++wait) {
        QTest::qWait(100);
        after = completedJobs();
    }
    EXPECT_EQ(after - before, 3);
}

}  // namespace
}  // namespace kartolo
