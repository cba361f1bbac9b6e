/*
 * Drives a whole main window and checks what its user would see: the title, the page menu, the
 * scale box, the status text, pictures of map and menus, and the settings file. A test gets its
 * window from Open(), acts through click handlers, menu actions or sent Qt events, and then
 * compares the controls with the page and the session behind them. Tests about failures put
 * message capture in place before the step that is to fail. Where a test opens twice, the later
 * checks use the latest window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include "MainWindowFixture.h"
#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "editors/MapFind.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "render/Compass.h"
#include "support/CapturedMessages.h"
#include "support/MapFixtures.h"
#include "viewer/ControlBar.h"
#include "viewer/DialogMessagePort.h"
#include "viewer/MainMenu.h"
#include "viewer/Urouteedit.h"

namespace kartolo::test {
namespace {

// Keeps the menu's own order, so comparing the result with a list checks the order of the pages as
// well as their names.
QStringList PageItemTexts(const TMap& window)
{
    QStringList texts;
    for (QAction* item : window.MainMenu1->PageItems()) texts << item->text();
    return texts;
}

// Gives the first checked item, or -1 when none is checked. A second checked item would go
// unnoticed here.
int CheckedPageItem(const TMap& window)
{
    QList<QAction*> items = window.MainMenu1->PageItems();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked()) return i;
    return -1;
}

// Covers the path from a command line argument to a shown page: the title, the page menu, two
// layers appended to both pages, and the session pointing into the page that is current.
TEST_F(MainWindowTest, TheCommandLineMapOpensWithItsPagesAndTwoMoreLayersOnEach)
{
    std::string file = TwoPageMapFile();
    TMap& w = Open({file});
    EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kartolo - " + file));
    EXPECT_EQ(PageItemTexts(w), (QStringList{QString::fromUtf8("Центр"), "Second"}));
    EXPECT_EQ(CheckedPageItem(w), 0);
    EXPECT_EQ(Pages().CurrentPageIndex(), 0);

    // One layer in the file on page 0, none on page 1.
    ASSERT_EQ(Page(0).LayerCount(), 3);
    // Asserted rather than expected, because the loop below indexes from LayerCount() - 2, which
    // would be negative on a page with fewer than two layers.
    ASSERT_EQ(Page(1).LayerCount(), 2);
    for (int p = 0; p < 2; ++p) {
        TMapPage& page = Page(p);
        // Counted from the end, since the number of layers that come from the file differs: the
        // pair sits at 1 and 2 on page 0 but at 0 and 1 on page 1.
        const TObjectParam& routes = *page.Layer(page.LayerCount() - 2)->Params();
        const TObjectParam& mobiles = *page.Layer(page.LayerCount() - 1)->Params();
        EXPECT_EQ(routes.GetText(LayerParam::Key), "Routes");
        // Layer texts are held in code page 1251, so the UTF-8 literal is converted before the
        // comparison; the raw bytes would not match for Cyrillic.
        EXPECT_EQ(routes.GetText(LayerParam::Name), Cp1251::FromUtf8("Маршруты"));
        EXPECT_EQ(mobiles.GetText(LayerParam::Key), "Mobiles");
        EXPECT_EQ(mobiles.GetText(LayerParam::Name), Cp1251::FromUtf8("Мобильные объекты"));
    }
    // The session follows the current page, which is page 0. Its file layer has index 0, so the
    // appended pair is found at 1 and 2.
    EXPECT_EQ(w.Session().RoutesLayer(), Page(0).Layer(1));
    EXPECT_EQ(w.Session().MobilesLayer(), Page(0).Layer(2));
    EXPECT_EQ(w.Session().RouteInfoLevel(), Page(0).CommLevels()->Layer(1));
    EXPECT_EQ(Page(0).Scale(), 100);
}

TEST_F(MainWindowTest, OnlyAFirstArgumentEndingExactlyInZcmIsOpened)
{
    std::string file = TwoPageMapFile();
    // The same bytes under another name, so that the capital letters are the one possible reason
    // for the refusal.
    std::string capitals = WriteTempFile("CITY.ZCM", *ReadWholeFile(file));
    // Three refusals: an extension in capitals, an empty first argument before a good file, and an
    // option before a good file. The last two show that the search does not go on to the second
    // argument.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{capitals}, {"", file}, {"--other", file}}) {
        TMap& w = Open(arguments);
        EXPECT_EQ(w.windowTitle(), "Map");
        EXPECT_EQ(Pages().Count(), 1);  // the control's fresh document
        EXPECT_TRUE(PageItemTexts(w).isEmpty());
        // The fresh document does have a page, yet the session holds no routes layer: the appended
        // pair comes with opening a map.
        EXPECT_FALSE(w.Session().RoutesLayer());
    }
}

TEST_F(MainWindowTest, ChoosingAPageTakesItsLastTwoLayersAndShowsItsScale)
{
    TMap& w = Open({TwoPageMapFile()});
    // Set before the page is chosen, so the choice itself has to carry the page's scale into the
    // box.
    Page(1).SetScale(250);
    w.MainMenu1->PageItems()[1]->trigger();
    EXPECT_EQ(Pages().CurrentPageIndex(), 1);
    EXPECT_EQ(CheckedPageItem(w), 1);
    // Page 1 brings no layers from the file, so the appended pair is all it has, at 0 and 1.
    EXPECT_EQ(w.Session().RoutesLayer(), Page(1).Layer(0));
    EXPECT_EQ(w.Session().MobilesLayer(), Page(1).Layer(1));
    // Page 1 has no such network level. The session has to drop the one from page 0 instead of
    // keeping a pointer into a page that is no longer shown.
    EXPECT_FALSE(w.Session().RouteInfoLevel());
    // 250 is no item: the box shows it without a selection, and the buttons
    // step to the neighbouring items.
    QComboBox& box = *w.ControlBar1->ScaleBox;
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "250");
    // With no item selected the neighbour has to be found by value, not by index: the next item
    // below 250 is 200.
    w.SpeedButton5Click();
    EXPECT_EQ(Page(1).Scale(), 200);

    // A layer added later is the page's last one when the page is chosen again.
    int added = Page(0).AddLayer();
    // The page held the file's layer, routes and mobiles at 0, 1 and 2, and the added layer has
    // index 3. Choosing the page again counts from the new end, so routes moves to 2, which used
    // to be the mobiles layer.
    w.SelectPage(0);
    EXPECT_EQ(w.Session().MobilesLayer(), Page(0).Layer(added));
    EXPECT_EQ(w.Session().RoutesLayer(), Page(0).Layer(added - 1));
    EXPECT_EQ(w.Session().RouteInfoLevel(), Page(0).CommLevels()->Layer(1));
}

// The page starts at 100, so one step up gives 200, and two steps down pass 100 and end at 50.
TEST_F(MainWindowTest, ScaleButtonsStepThroughTheItemsAndStopAtBothEnds)
{
    TMap& w = Open({TwoPageMapFile()});
    QComboBox& box = *w.ControlBar1->ScaleBox;
    TMapPage& page = Page(0);
    w.SpeedButton6Click();
    EXPECT_EQ(page.Scale(), 200);
    w.SpeedButton5Click();
    w.SpeedButton5Click();
    EXPECT_EQ(page.Scale(), 50);
    EXPECT_EQ(box.currentText(), "50");

    // setCurrentIndex() does not emit activated(), the signal of a user's choice, so the test
    // calls the selection handler itself to bring the scale to the page.
    box.setCurrentIndex(0);
    w.ScaleBoxSelect();
    // Already at the first item, 5, so a further step down has to leave both the scale and the
    // index alone.
    w.SpeedButton5Click();
    EXPECT_EQ(page.Scale(), 5);
    EXPECT_EQ(box.currentIndex(), 0);

    box.setCurrentIndex(box.count() - 1);
    w.ScaleBoxSelect();
    w.SpeedButton6Click();
    EXPECT_EQ(page.Scale(), 400);
    EXPECT_EQ(box.currentIndex(), box.count() - 1);

    // Returns straight to 100 from the far end, 400, where a single step down could not reach it
    // unless 100 were the neighbour.
    w.ControlBar1->SpeedButton4->click();
    EXPECT_EQ(page.Scale(), 100);
    EXPECT_EQ(box.currentText(), "100");
}

TEST_F(MainWindowTest, TheWheelZoomsAroundTheCursor)
{
    TMap& w = Open({TwoPageMapFile()});
    TMapPage& page = Page(0);
    // At scale 100 a pixel is one map unit, so the cursor at (100, 50) lies on (1100, 2050). After
    // zooming to 200 the same pixels span 50 and 25 units, so keeping that point under the cursor
    // needs the view corner to move to (1050, 2025).
    page.SetViewCoord(1000, 2000);
    const QPoint cursor(100, 50);
    auto wheel = [&](int angle) {
        // The turn goes in as the vertical angle delta, where 120 is one notch of a common wheel.
        QWheelEvent event(cursor, w.ZCMMap->mapToGlobal(cursor), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.ZCMMap, &event);
    };
    wheel(120);
    EXPECT_EQ(page.Scale(), 200);
    EXPECT_EQ(w.ZCMMap->MapPointAt(cursor.x(), cursor.y()), (TPoint{1100, 2050}));
    wheel(-60);  // half a notch does nothing yet
    EXPECT_EQ(page.Scale(), 200);
    // Adds to the -60 kept from before: -240 is two full notches, so the scale goes from 200
    // through 100 to 50. If the half notch were dropped, -180 would give one notch and stop at
    // 100.
    wheel(-180);
    EXPECT_EQ(page.Scale(), 50);
    EXPECT_EQ(w.ZCMMap->MapPointAt(cursor.x(), cursor.y()), (TPoint{1100, 2050}));
    EXPECT_EQ(w.ControlBar1->ScaleBox->currentText(), "50");
}

// A map may hold no page, and then there is no current page for the zoom, grid and mouse handlers
// to work on. They have to return without touching one.
TEST_F(MainWindowTest, AMapWithoutPagesLeavesTheViewCommandsIdle)
{
    TMap& w = Open({PagelessMapFile()});
    EXPECT_EQ(Pages().Count(), 0);
    EXPECT_FALSE(w.Session().RoutesLayer());
    EXPECT_FALSE(w.Session().MobilesLayer());
    EXPECT_TRUE(PageItemTexts(w).isEmpty());
    w.SpeedButton6Click();
    w.SpeedButton15Click();
    MoveOverMap({10, 10});
    // The box still shows its starting text, although the zoom button was pressed.
    EXPECT_EQ(w.ControlBar1->ScaleBox->currentText(), "100");
    EXPECT_TRUE(w.StatusText().isEmpty());
}

TEST_F(MainWindowTest, AMapReadOnlyInPartOpensWithOneWarningThatSaysWhere)
{
    std::vector<uint8_t> bytes = FullMapBytes(4);
    // Cutting off the last third leaves enough at the front to open a map in part, which is the
    // case that warns instead of failing.
    bytes.resize(bytes.size() * 2 / 3);
    const std::string file = WriteTempFile("половина.zcm", bytes);
    CapturedMessages messages;
    Open({file});
    // Guards texts[0] below, and also proves that the damage is reported once and not once per
    // part that could not be read.
    ASSERT_EQ(messages.texts.size(), 1u);
    // rfind() with position 0 tests for a prefix, so the offset number that follows is left open.
    EXPECT_EQ(messages.texts[0].rfind("Файл карты «" + file + "» повреждён: смещение ", 0), 0u) << messages.texts[0];

    // The capture collects over both opens, so it is emptied first; a whole file must then add
    // nothing.
    messages.texts.clear();
    Open({TwoPageMapFile()});
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainWindowTest, TheStatusBarShowsMapUnitsOrDegreesAsTheSettingsSay)
{
    TMap& w = Open({TwoPageMapFile()});
    TMapPage& page = Page(0);
    // Pixel (10, 20) is map point (0, -M / 4): 45° north on the meridian.
    page.SetViewCoord(-10, -page.M() / 4 - 20);
    w.Settings().SetCursorCoordMode(0);
    MoveOverMap({10, 20});
    // The map point is the view corner plus the pixel at scale 100: -10 + 10 = 0 across, and -M /
    // 4 - 20 + 20 = -M / 4 down.
    EXPECT_EQ(w.StatusText(), QString("   X= 0   Y= %1").arg(-page.M() / 4));
    w.Settings().SetCursorCoordMode(1);
    MoveOverMap({10, 20});
    EXPECT_EQ(w.StatusText(), QString::fromUtf8("   X= 0°0'0\" O   Y= 45°0'0\" N"));
    // A mode the viewer does not know leaves the text alone.
    w.Settings().SetCursorCoordMode(2);
    // Moves to a different pixel, since at the old one a rewritten text would look the same as an
    // untouched one.
    MoveOverMap({30, 40});
    EXPECT_EQ(w.StatusText(), QString::fromUtf8("   X= 0°0'0\" O   Y= 45°0'0\" N"));
}

TEST_F(MainWindowTest, GridAndCompassSwitchesChangeThePicture)
{
    TMap& w = Open({TwoPageMapFile()});
    EXPECT_TRUE(CompassSwitch());
    // The reference picture with both switches on. Turning a switch off and on again has to bring
    // back exactly these pixels.
    const QImage both = MapPicture();

    // The button is pressed and the menu item read, then the other way round, so button and item
    // are shown to share one state.
    w.ControlBar1->SpeedButton15->click();
    EXPECT_FALSE(w.MainMenu1->N10->isChecked());
    // Step 0 stands for no grid; switching it on again restores 100.
    EXPECT_EQ(Page(0).GridStep(), 0);
    const QImage noGrid = MapPicture();
    EXPECT_NE(noGrid, both);
    w.MainMenu1->N10->trigger();
    EXPECT_EQ(Page(0).GridStep(), 100);
    EXPECT_EQ(MapPicture(), both);

    w.MainMenu1->N11->trigger();
    EXPECT_FALSE(CompassSwitch());
    const QImage noCompass = MapPicture();
    EXPECT_NE(noCompass, both);
    // Differing from the picture without the grid shows that another part of the picture has gone
    // this time.
    EXPECT_NE(noCompass, noGrid);
    w.ControlBar1->SpeedButton8->click();
    EXPECT_TRUE(w.MainMenu1->N11->isChecked());
    EXPECT_EQ(MapPicture(), both);
}

TEST_F(MainWindowTest, TheSettingsRecordIsReadAtStartAndWrittenAtClose)
{
    {
        // The reference is kept in a scope of its own so that it cannot be used by mistake after
        // the next Open().
        TMap& w = Open();
        EXPECT_EQ(w.SettingsPath(), (folder / "Kartolo.ini").string());
        EXPECT_EQ(w.Settings().MapSymbolFile(), "default.mrk");  // no file: the defaults
    }
    // Starts from the defaults so that the fields not set here hold usable values in the record.
    ViewerSettings stored = ViewerSettings::Defaults();
    stored.SetGridCoordMode(0);
    stored.SetCursorCoordMode(1);
    stored.SetProxyAddress("proxy.local");
    ASSERT_TRUE(stored.Save((folder / "Kartolo.ini").string()));

    TMap& w = Open({TwoPageMapFile()});
    EXPECT_EQ(w.Settings().CursorCoordMode(), 1);
    EXPECT_EQ(w.Settings().ProxyAddress(), "proxy.local");
    for (int p = 0; p < 2; ++p) EXPECT_EQ(Page(p).GridLabels(), 0x0002);  // metre labels, shown

    // Changed in memory alone; the file still says 0. Reading 1 back after close() therefore
    // proves that closing rewrote the record, and the other two values show that nothing else was
    // lost.
    w.Settings().SetGridCoordMode(1);
    w.close();
    std::vector<uint8_t> bytes = *ReadWholeFile((folder / "Kartolo.ini").string());
    // The record has a fixed size, which is checked before its bytes are taken apart.
    ASSERT_EQ(bytes.size(), ViewerSettings::RecordSize);
    ViewerSettings written = ViewerSettings::FromBytes(bytes);
    EXPECT_EQ(written.GridCoordMode(), 1);
    EXPECT_EQ(written.CursorCoordMode(), 1);
    EXPECT_EQ(written.ProxyAddress(), "proxy.local");
}

TEST_F(MainWindowTest, ARecordThatCannotBeReadIsReportedAndLeftAsItIs)
{
    // Too large to be a record: someone else's file, or a damaged one.
    const std::string path = (folder / "Kartolo.ini").string();
    // One byte over the limit, the smallest size that has to be refused.
    const std::vector<uint8_t> foreign(ViewerSettings::MaxFileSize + 1, 0x5A);
    ASSERT_TRUE(WriteFileAtomically(path, foreign));
    test::CapturedMessages messages;
    TMap& w = Open();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("Файл настроек «" + path + "» не прочитан (cannot read " + path + ": too large", 0), 0u)
        << messages.texts[0];
    EXPECT_EQ(w.Settings().MapSymbolFile(), "default.mrk");
    // Closing normally saves the settings. After a failed read it must not, or the defaults would
    // overwrite a file that may belong to someone else; the bytes are compared below, and no
    // second message may appear.
    w.close();
    EXPECT_EQ(*ReadWholeFile(path), foreign);
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(MainWindowTest, AFailedSettingsSaveTellsTheUser)
{
    test::CapturedMessages messages;
    TMap& w = Open();
    EXPECT_TRUE(messages.texts.empty());
    {
        // The write fault is confined to this scope, so it hits the save at closing and not the
        // checks that follow.
        ScopedWriteFault full(ENOSPC);
        w.close();
    }
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::string path = (folder / "Kartolo.ini").string();
    EXPECT_EQ(messages.texts[0], "Настройки не сохранены в файл «" + path + "»: cannot write " + path +
                                     ": No space left on device");
    // A failed save must not leave a partly written record that the next start would try to read.
    EXPECT_FALSE(std::filesystem::exists(folder / "Kartolo.ini"));
}

TEST_F(MainWindowTest, WithoutTheDialogLibraryTheAboutBoxAndMessagesReturnMinusOne)
{
    TMap& w = Open();
    // An existing but empty folder makes the library lookup fail whatever is installed on the
    // machine.
    std::filesystem::create_directories(folder / "empty");
    w.ZelDialogs().SetLibraryFolder((folder / "empty").string());
    EXPECT_EQ(w.N14Click(), -1);

    TDialogMessagePort port(w.ZelDialogs());
    SetMessagePort(&port);
    w.OpenMap((folder / "missing.zcm").string());
    // The port lives on this test's stack, so it is taken out before the test ends; otherwise
    // later messages would go to a dead object.
    SetMessagePort(nullptr);
    EXPECT_EQ(port.LastResult(), -1);
    // The failed map keeps the document it had; the steps after the load
    // still run on it.
    EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kartolo - " + (folder / "missing.zcm").string()));
    ASSERT_EQ(Pages().Count(), 1);
    // The document that was kept has one page without layers, so the appended pair makes two.
    EXPECT_EQ(Page(0).LayerCount(), 2);
    EXPECT_EQ(PageItemTexts(w), QStringList{"New page"});
}

TEST_F(MainWindowTest, ADroppedZcmFileOpensAndOtherFilesAreRefused)
{
    TMap& w = Open();
    std::string file = TwoPageMapFile();
    // Plays a drag as Qt does: a drop follows only when the entering drag was accepted, so false
    // means the window refused the file. The mime data may live on the stack because sendEvent()
    // returns after the event is handled.
    auto drop = [&](const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &dropped);
        return true;
    };
    EXPECT_FALSE(drop(WriteTempFile("picture.png", {1, 2, 3})));
    // The content is a good map, so this refusal is about the capitals in the extension, the same
    // rule as on the command line.
    EXPECT_FALSE(drop(WriteTempFile("UPPER.ZCM", *ReadWholeFile(file))));
    EXPECT_EQ(w.windowTitle(), "Map");
    EXPECT_TRUE(drop(file));
    EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kartolo - " + file));
    EXPECT_EQ(Pages().Count(), 2);
}

TEST_F(MainWindowTest, TheMenusHoldTheirItemsWithCaptionsAndShortcuts)
{
    TMap& w = Open();
    QStringList titles;
    // "Карта" is there for a map's own menus, and hidden without them.
    for (QAction* top : w.menuBar()->actions())
        if (top->isVisible()) titles << top->text();
    EXPECT_EQ(w.MainMenu1->MapMenu->title(), QString::fromUtf8("Карта"));
    // Visibility is read from the menu's action, because that is what stands in the menu bar; the
    // QMenu itself is a popup and hidden until opened.
    EXPECT_FALSE(w.MainMenu1->MapMenu->menuAction()->isVisible());
    EXPECT_EQ(titles, (QStringList{QString::fromUtf8("Файл"), QString::fromUtf8("Маршруты"),
                                   QString::fromUtf8("Страницы"), QString::fromUtf8("Настройки"),
                                   QString::fromUtf8("Вид"), QString::fromUtf8("Помощь")}));
    // Captions are UTF-8, and an empty shortcut means that the item must have none.
    struct Row {
        QAction* item;
        const char* caption;
        const char* shortcut;
    };
    const TMainMenu& m = *w.MainMenu1;
    const Row rows[] = {
        {m.N2, "Открыть карту", "Ctrl+O"}, {m.N3, "Печать карты", ""},      {m.N20, "Поиск объекта", "Ctrl+F"},
        {m.N5, "Выход", "F10"},            {m.N17, "Таблица маршрутов", ""}, {m.N16, "Проложить маршрут", ""},
        {m.N18, "Закрыть маршрут", ""},    {m.N10, "Координатная сетка", ""}, {m.N11, "Компас", ""},
        {m.N7, "Слои", "F9"},              {m.N14, "О программе", ""},   {m.NExport, "Экспорт изображения...", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.item->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(row.item->shortcut().toString(), row.shortcut) << row.caption;
    }
    // With its two separators, the recent maps and the picture export.
    EXPECT_EQ(m.N1->actions().size(), 8);
    EXPECT_EQ(m.RecentMenu->title(), QString::fromUtf8("Последние карты"));
    EXPECT_TRUE(m.N10->isChecked() && m.N11->isChecked());
    // The route table item shows whether the route window is open.
    EXPECT_FALSE(m.N17->isChecked());
    // Triggered twice: the first opens the route window, the second closes it, and the tick has to
    // follow both times.
    m.N17->trigger();
    EXPECT_TRUE(m.N17->isChecked());
    EXPECT_TRUE(w.RouteEdit->isVisible());
    m.N17->trigger();
    EXPECT_FALSE(m.N17->isChecked());
    EXPECT_FALSE(w.RouteEdit->isVisible());
    EXPECT_EQ(w.ControlBar1->SpeedButton1->toolTip(), QString::fromUtf8("Загрузить карту"));
    EXPECT_EQ(w.minimumSize(), QSize(536, 365));
}

TEST_F(MainWindowTest, TheMenusAreOwnerDrawnWithTallerItemsAndTheBlueStrip)
{
    TMap& w = Open();
    QMenu& view = *w.MainMenu1->N9;
    // Lays the menu out without popping it up, so that the item rectangles below are valid.
    view.adjustSize();
    const QImage picture = view.grab().toImage();
    const QRect layers = view.actionGeometry(w.MainMenu1->N7);
    EXPECT_GE(layers.height(), 20 + view.fontMetrics().height());
    // 0xFFE0E0 in 0x00BBGGRR is a light blue; the caption area is white.
    EXPECT_EQ(picture.pixelColor(layers.left() + 2, layers.center().y()), QColor(0xE0, 0xE0, 0xFF));
    // Probes two pixels inside the top right corner, clear of the strip on the left and of the
    // caption text.
    EXPECT_EQ(picture.pixelColor(layers.right() - 2, layers.top() + 2), QColor(Qt::white));
    // The checked grid item carries the tick through (left + 6, top + 13) of
    // a 16-pixel cell centred on the item, level with its caption.
    const QRect grid = view.actionGeometry(w.MainMenu1->N10);
    // For an item 40 pixels high the cell starts (40 - 16) / 2 = 12 below its top, which puts the
    // tick's point 25 below the top. A cell drawn at the item's top would fail this.
    const int cellTop = grid.top() + (grid.height() - 16) / 2;
    bool black = false;
    // Accepts black in the 3 × 3 pixels around the point, so a line shifted by one pixel still
    // passes.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            black |= picture.pixelColor(grid.left() + 6 + dx, cellTop + 13 + dy) == QColor(Qt::black);
    EXPECT_TRUE(black);
    EXPECT_NE(picture.pixelColor(grid.left() + 6, grid.top() + 3), QColor(Qt::black));  // not up at the top

    // The selected item keeps its strip inside the selection frame.
    view.setActiveAction(w.MainMenu1->N7);
    const QImage selected = view.grab().toImage();
    EXPECT_EQ(selected.pixelColor(layers.left() + 5, layers.center().y()), QColor(0xE0, 0xE0, 0xFF));
    // Taken further in from the edges than before, since the frame covers the border of a selected
    // item.
    EXPECT_EQ(selected.pixelColor(layers.right() - 4, layers.center().y()), QColor(0x70, 0x70, 0xFF));
}

TEST_F(MainWindowTest, LayersAndFindItemsOpenTheControlsEditors)
{
    TMap& w = Open({TwoPageMapFile()});
    // The editors are made on demand, so the control has none until the menu item is triggered.
    EXPECT_FALSE(w.ZCMMap->get_LayersEdit());
    w.MainMenu1->N7->trigger();
    EXPECT_TRUE(w.ZCMMap->get_LayersEdit());

    w.MainMenu1->N20->trigger();
    ASSERT_TRUE(w.ZCMMap->get_FindDialog());
    EXPECT_EQ(TMapFind::Instance()->Page(), &Page(0));
    // An open find window follows the page that is chosen.
    w.SelectPage(1);
    EXPECT_EQ(TMapFind::Instance()->Page(), &Page(1));
    // Asking again with the window already open must keep it on the chosen page, not send it back
    // to page 0.
    w.MainMenu1->N20->trigger();
    EXPECT_EQ(TMapFind::Instance()->Page(), &Page(1));
    // The find window is reached through one shared instance, so it is hidden here instead of
    // being left on screen for the next test.
    TMapFind::Instance()->hide();
}

}  // namespace
}  // namespace kartolo::test
