/*
 * Drives the viewer's main window through its menu, buttons, keys and scale box, then reads the
 * effect back from the page, the controls or a picture of the map. The tests write small map files
 * with MapOfSize and open them through the fixture. A test that calls Open a second time carries
 * on with the newly returned window.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "model/MapFileWriter.h"
#include "model/MapObjects.h"
#include "support/MapFixtures.h"
#include "viewer/ControlBar.h"
#include "viewer/MainMenu.h"

namespace kartolo::test {
namespace {

// One page whose only object is a bitmap box of `width` × `height` units.
std::string MapOfSize(const std::string& name, int32_t width, int32_t height)
{
    TMapDocument doc;
    TMapPage* page = doc.Pages()->Page(doc.Pages()->Add());
    TMapObjects* layer = page->Layer(page->AddLayer());
    TMapObject* box = layer->Item(layer->Add(ObjectBitmap));
    // The box starts at the origin, so the extent of the map is exactly the given width and
    // height.
    box->SetX(0), box->SetY(0), box->SetWidth(width), box->SetHeight(height);
    return WriteTempFile(name, WriteMapFile(doc, 4));
}

using ViewCommandsTest = MainWindowTest;

// Hands the key straight to the widget and returns once it has been handled, so the next line can
// check the result. It does not depend on which widget has the focus.
void Press(QWidget* target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(ViewCommandsTest, AMapLargerThanTheWindowOpensWholeAndHomeFitsAgain)
{
    TMap& w = Open({MapOfSize("big.zcm", 4000, 3000)});
    TMapPage& page = Page(0);
    // 4000 units into the map's width of about 800 pixels: 20 % is the largest item that fits.
    EXPECT_LE(int64_t(page.Scale()) * 4000, int64_t(w.ZCMMap->width()) * 100);
    // The box shows the bare number, without a percent sign.
    EXPECT_EQ(w.ControlBar1->ScaleBox->currentText(), QString::number(page.Scale()));
    // Sets 100 first, so that the fit command below has something to change: at 100 the map would
    // need 4000 pixels.
    w.SpeedButton4Click();
    EXPECT_EQ(page.Scale(), 100);
    w.MainMenu1->FitItem->trigger();
    EXPECT_LT(page.Scale(), 100);

    TMap& small = Open({MapOfSize("small.zcm", 50, 50)});
    EXPECT_EQ(Page(0).Scale(), 100);  // it fits as it is
    small.FitToWindow();
    // Opening left the small map at 100, but the command itself also enlarges: at 400 the 50 units
    // take 200 pixels.
    EXPECT_EQ(Page(0).Scale(), 400);
}

TEST_F(ViewCommandsTest, PlusAndMinusZoomAroundTheCentreAndArrowsPan)
{
    TMap& w = Open({MapOfSize("keys.zcm", 400, 300)});
    TMapPage& page = Page(0);
    ASSERT_EQ(page.Scale(), 100);
    const QPoint centre(w.ZCMMap->width() / 2, w.ZCMMap->height() / 2);
    // The same pixel is looked up before and after the zoom; if the centre holds still, it shows
    // the same map point.
    const TPoint before = w.ZCMMap->MapPointAt(centre.x(), centre.y());
    Press(w.ZCMMap, Qt::Key_Plus);
    EXPECT_EQ(page.Scale(), 200);
    const TPoint after = w.ZCMMap->MapPointAt(centre.x(), centre.y());
    // One unit of slack leaves room for rounding to whole map units.
    EXPECT_NEAR(after.X, before.X, 1);
    EXPECT_NEAR(after.Y, before.Y, 1);
    Press(w.ZCMMap, Qt::Key_Minus);
    EXPECT_EQ(page.Scale(), 100);

    // Read only now, just before the panning, because zooming about the centre moves the origin
    // too.
    const TPoint origin = page.GetViewCoord();
    Press(w.ZCMMap, Qt::Key_Right);
    // A step is a tenth of the widget in whole numbers: a width of 805 moves the view by 80.
    EXPECT_EQ(page.GetViewCoord().X, origin.X + w.ZCMMap->width() / 10);
    // The step to the right left Y alone, so the Y in `origin` still serves as the starting point.
    Press(w.ZCMMap, Qt::Key_Up);
    EXPECT_EQ(page.GetViewCoord().Y, origin.Y - w.ZCMMap->height() / 10);
    // Press bypasses the focus, so this checks separately that the map can receive real keys, by
    // click or by Tab.
    EXPECT_EQ(w.ZCMMap->focusPolicy(), Qt::StrongFocus);
}

TEST_F(ViewCommandsTest, ATypedScaleIsAppliedAndAnythingElseRestoresTheBox)
{
    TMap& w = Open({MapOfSize("typed.zcm", 400, 300)});
    QComboBox& box = *w.ControlBar1->ScaleBox;
    box.setEditText("150");
    // Setting the text alone applies nothing; the signal stands for the Enter key.
    emit box.lineEdit()->returnPressed();
    EXPECT_EQ(Page(0).Scale(), 150);
    // One text without a number, one number too large and one too small: the page keeps 150 and
    // the box goes back to it.
    for (const char* bad : {"abc", "1000", "3"}) {
        box.setEditText(bad);
        emit box.lineEdit()->returnPressed();
        EXPECT_EQ(Page(0).Scale(), 150) << bad;
        EXPECT_EQ(box.currentText(), "150") << bad;
    }
}

TEST_F(ViewCommandsTest, TheScaleBarIsDrawnUnlessSwitchedOff)
{
    TMap& w = Open({MapOfSize("bar.zcm", 400, 300)});
    // Counts the dark pixels in the bottom left strip, 170 wide and 30 high, where the scale bar
    // is drawn. It takes a new picture on each call.
    auto darkInCorner = [this] {
        const QImage picture = MapPicture();
        int dark = 0;
        for (int y = picture.height() - 30; y < picture.height(); ++y)
            for (int x = 0; x < 170; ++x) dark += qGray(picture.pixel(x, y)) < 60;
        return dark;
    };
    const int withBar = darkInCorner();
    w.MainMenu1->ScaleBarItem->trigger();
    EXPECT_FALSE(w.MainMenu1->ScaleBarItem->isChecked());
    const int without = darkInCorner();
    // Other things may be dark in that corner as well, so the two counts are compared. With 60
    // dark pixels left after switching off, there must have been at least 111 before.
    EXPECT_GT(withBar, without + 50);
}

TEST_F(ViewCommandsTest, RecentMapsAndTheWindowsPlaceAreRememberedBetweenRuns)
{
    const std::string first = MapOfSize("first.zcm", 100, 100);
    const std::string second = MapOfSize("second.zcm", 100, 100);
    TMap& w = Open({first});
    w.OpenMap(second);
    w.OpenMap("/nonexistent/kartolo/missing.zcm");  // not opened: not remembered
    // Opening the first map again moves it to the head of the list instead of adding it twice, so
    // two entries remain.
    w.OpenMap(first);
    w.close();
    // The second Open, with no map, plays the next run and has only the stored settings to go by.
    TMap& again = Open();
    const QList<QAction*> items = again.MainMenu1->RecentMenu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->data().toString(), QString::fromStdString(first));
    EXPECT_EQ(items[1]->data().toString(), QString::fromStdString(second));
    items[1]->trigger();
    EXPECT_EQ(again.ZCMMap->get_FileName(), second);
    const QSettings memory(QString::fromStdString((folder / "Kartolo-viewer.conf").string()), QSettings::IniFormat);
    EXPECT_FALSE(memory.value("window/geometry").toByteArray().isEmpty());
}

TEST_F(ViewCommandsTest, TheGridAndCompassButtonsShowWhetherTheyAreOn)
{
    TMap& w = Open({MapOfSize("switches.zcm", 100, 100)});
    EXPECT_TRUE(w.ControlBar1->SpeedButton15->isChecked());
    EXPECT_TRUE(w.ControlBar1->SpeedButton8->isChecked());
    w.SpeedButton15Click();
    w.SpeedButton8Click();
    EXPECT_FALSE(w.ControlBar1->SpeedButton15->isChecked());
    EXPECT_FALSE(w.ControlBar1->SpeedButton8->isChecked());
    w.SpeedButton8Click();  // the compass switch is the process's: put it back
}

}  // namespace
}  // namespace kartolo::test
