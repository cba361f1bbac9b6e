/*
 * Drives the route window and the map through menu items, buttons and simulated mouse events, then
 * reads the results from the session, the table and grabbed pixels. The tests open a map file
 * written for them, or the demo map, and Pixel turns map points into widget positions for clicks.
 * Routes live as objects of the session's routes layer; the table shows them between a header row
 * and one empty last row, so its row count is the number of routes plus 2. Dialogs are replaced by
 * callbacks or answered by a driver, because a modal one would block the test.
 */
#include <gtest/gtest.h>

#include <QAction>

#include <cstdlib>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "control/Zelcitymap.h"
#include "editors/MapLayerList.h"
#include "editors/MapLayersEdit.h"
#include "model/MapFileWriter.h"
#include "model/MapObjects.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommTraces.h"
#include "networks/MapComms.h"
#include "networks/MapNodesList.h"
#include "support/CapturedMessages.h"
#include "support/MapFixtures.h"
#include "support/qt/DialogDriver.h"
#include "viewer/MainMenu.h"
#include "viewer/RouteSearchPage.h"
#include "viewer/RouteTable.h"
#include "viewer/Ugpsform.h"
#include "viewer/Urouteedit.h"
#include "viewer/core/RouteRecords.h"

namespace kartolo::test {
namespace {

// One page: a small square far from everything, and a ROUTESINFO level with
// one street from (0, 0) east to (400, 0) and south to (400, 200); with
// `withInfo` false the level is keyed otherwise.
std::string StreetMapFile(bool withInfo = true)
{
    TMapDocument doc;
    TMapPage* page = doc.Pages()->Page(doc.Pages()->Add());
    TMapObjects* layer = page->Layer(page->AddLayer());
    TMapObject* square = layer->Item(layer->Add(ObjectBitmap));
    // The square is a place to click where no street or route passes, which takes the selection
    // off a route.
    square->SetX(-300), square->SetY(-200), square->SetWidth(10), square->SetHeight(10);
    TMapCommLevels& levels = *page->CommLevels();
    TMapComms* info = levels.Layer(levels.Add());
    info->Params()->SetText(CommLevelParam::LevelKey, withInfo ? "ROUTESINFO" : "STREETS");
    TMapComm* street = info->CommObject(info->Add());
    for (TPoint p : {TPoint{0, 0}, TPoint{200, 0}, TPoint{400, 0}, TPoint{400, 200}}) street->AddNode(p.X, p.Y);
    return WriteTempFile(withInfo ? "streets.zcm" : "streets-no-info.zcm", WriteMapFile(doc, 4));
}

// Adds to the main window fixture the shortcuts for the route window, its table and the laid
// routes. The page pointer is null until OpenStreets or the test sets it, and Pixel, Click and
// LayRoute need it.
class RouteEditTest : public MainWindowTest {
protected:
    TMap& OpenStreets(bool withInfo = true)
    {
        TMap& w = Open({StreetMapFile(withInfo)});
        page = &Page(0);
        return w;
    }
    TViewerSession& S() const { return *session; }
    TRouteEdit& Edit() const { return *window->RouteEdit; }
    TRouteTable& Table() const { return *window->RouteEdit->RouteTable; }
    TMapObject* Route(int i) const { return S().RoutesLayer()->Item(i); }

    // Distance from the view's corner times the scale in percent, cut to whole pixels. At scale 25
    // a point 1410 units below the corner lands on 1410 x 25 / 100 = 352, which stands for 1408
    // units again; picking a node tolerates that difference.
    QPoint Pixel(TPoint at) const
    {
        const TPoint origin = page->GetViewCoord();
        return {int((at.X - origin.X) * page->Scale() / 100), int((at.Y - origin.Y) * page->Scale() / 100)};
    }
    void Click(TPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(window->ZCMMap, button, Qt::NoModifier, Pixel(at));
    }
    // Lays a route through the points with the menu, closed afterwards.
    TMapObject* LayRoute(std::initializer_list<TPoint> points)
    {
        window->MainMenu1->N16->trigger();
        // Taken before N18, because closing the route empties EditedRoute while the object itself
        // stays in the routes layer. The pointer must not be used once the route is deleted or the
        // table is cleared by a load or a search.
        TMapObject* route = S().EditedRoute();
        for (TPoint p : points) Click(p);
        window->MainMenu1->N18->trigger();
        return route;
    }
    // The handler takes no position and works on the current cell, so the cell has to be set
    // first. Row 0 is the header and row 1 the first route.
    void DoubleClickCell(int col, int row)
    {
        Table().SetCurrentCell(col, row);
        Edit().RouteTableDblClick();
    }
    // Converted to RGB32 because QImage compares unequal when the formats differ, and
    // ExpectedTextCell paints in that format.
    QImage TableCell(int col, int row) const
    {
        const QRect cell = Table().CellRect(col, row);
        return Table().viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The cell as it should be: white, then the text at (5, 2) in the table's font.
    QImage ExpectedTextCell(int col, int row, const QString& text) const
    {
        const QRect cell = Table().CellRect(col, row);
        // The size comes from a grab of the real cell, so only the contents can differ. Painting
        // with the table's own font keeps the expectation independent of which fonts the machine
        // has.
        QImage image(Table().viewport()->grab(cell).toImage().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(Table().font());
        p.setPen(Qt::black);
        p.drawText(QRect(5, 2, cell.width() - 5, cell.height() - 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   text);
        return image;
    }

    TMapPage* page = nullptr;
};

TEST_F(RouteEditTest, TheWindowIsAToolWindowWithThreePagesTheSearchTabHidden)
{
    OpenStreets();
    TRouteEdit& e = Edit();
    EXPECT_EQ(e.windowTitle(), QString::fromUtf8("Таблица маршрутов"));
    EXPECT_TRUE(e.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(e.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(e.minimumSize(), QSize(370, 250));
    EXPECT_EQ(e.maximumWidth(), 378);
    EXPECT_FALSE(e.isVisible());
    // The hidden search tab still counts, so the indexes stay fixed: 0 search, 1 routes, 2 GPS.
    EXPECT_EQ(e.PageControl1->count(), 3);
    EXPECT_FALSE(e.PageControl1->isTabVisible(0));
    EXPECT_EQ(e.PageControl1->currentWidget(), e.TabSheet2);
    EXPECT_EQ(e.PageControl1->tabText(2), "GPS");
    ASSERT_TRUE(e.GPSPage()->layout());
    EXPECT_EQ(e.GPSPage()->layout()->itemAt(0)->widget(), static_cast<QWidget*>(e.GPSForm));
    EXPECT_EQ(e.TabSheet1->Algoritm->itemText(4), QString::fromUtf8("Кратчайший маршрут"));
    EXPECT_EQ(e.SpeedButton5->toolTip(), QString::fromUtf8("Загрузить маршруты"));
    EXPECT_EQ(e.TabSheet1->Algoritm->currentIndex(), 3);
    EXPECT_TRUE(e.TabSheet1->cleartable->isChecked());
    EXPECT_FALSE(e.TabSheet1->PercentEdit->isVisible());
    EXPECT_EQ(e.TabSheet1->DepthEdit->maximum(), 50000);
    EXPECT_EQ(Table().RowCount(), 2);

    window->MainMenu1->RouteSearchItem->trigger();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.PageControl1->currentWidget(), e.TabSheet1);
}

TEST_F(RouteEditTest, ClicksLayARouteUntilItIsClosedAndTheTableShowsIt)
{
    OpenStreets();
    window->MainMenu1->N16->trigger();
    TMapObject* route = S().EditedRoute();
    ASSERT_TRUE(route);
    // Without the dialog library the defaults stand.
    EXPECT_EQ(route->Params()->GetText(MapObjectParam::Name), "New Route");
    EXPECT_EQ(route->LineWidth(), 1);
    // Colours are stored with red in the low byte, so 255 is pure red and 0x00FF0000 blue.
    EXPECT_EQ(route->Color(), 255);
    EXPECT_EQ(window->ZCMMap->cursor().shape(), Qt::PointingHandCursor);
    Click({-100, -150});
    Click({-100, 150});
    Click({200, 150});
    EXPECT_EQ(route->Tops(), (std::vector<TPoint>{{-100, -150}, {-100, 150}, {200, 150}}));
    Edit().SpeedButton4Click();
    EXPECT_EQ(route->TopsCount(), 2);
    window->MainMenu1->N18->trigger();
    EXPECT_FALSE(S().EditedRoute());
    EXPECT_EQ(window->ZCMMap->cursor().shape(), Qt::ArrowCursor);
    Click({0, 220});
    EXPECT_EQ(route->TopsCount(), 2);
    EXPECT_EQ(Table().RowCount(), 3);
    // The route is drawn: red along its line once the selection (dashed) is gone.
    Click({-295, -195});
    window->SpeedButton15Click();  // the grid would draw over the line
    EXPECT_EQ(MapPicture().pixelColor(Pixel({-100, -50})), QColor(Qt::red));
}

TEST_F(RouteEditTest, TheTableDrawsEveryCellAsTheGridDoes)
{
    OpenStreets();
    TMapObject* route = LayRoute({{-100, -150}, {-100, 150}});
    route->SetColor(0x00FF0000);  // blue
    Edit().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit()));
    Table().SetCurrentCell(0, 1);
    QCoreApplication::processEvents();

    const QImage header = Table().horizontalHeader()->grab().toImage();
    EXPECT_EQ(header.pixelColor(140, 3), QColor(0xCF, 0xCF, 0xCF));
    EXPECT_EQ(header.pixelColor(0, 0), QColor(Qt::black));  // the frame
    EXPECT_EQ(Table().columnWidth(0), 146);
    EXPECT_EQ(Table().columnWidth(4), 69);
    EXPECT_EQ(Table().rowHeight(0), 18);

    const QImage name = TableCell(0, 1);
    EXPECT_EQ(name.pixelColor(name.width() - 2, name.height() - 2), QColor(0xBF, 0xFF, 0xBF));
    EXPECT_EQ(TableCell(1, 1), ExpectedTextCell(1, 1, "1"));
    EXPECT_EQ(TableCell(4, 1), ExpectedTextCell(4, 1, "300"));  // 300 units of 1 cm x Discret 100
    const QImage colour = TableCell(2, 1);
    EXPECT_EQ(colour.pixelColor(colour.width() / 2, colour.height() / 2), QColor(Qt::blue));
    // The colour field starts 5 pixels from the left edge: x 4 is still white, x 5 already blue.
    EXPECT_EQ(colour.pixelColor(4, colour.height() / 2), QColor(Qt::white));
    EXPECT_EQ(colour.pixelColor(5, colour.height() / 2), QColor(Qt::blue));
    const QImage shown = TableCell(3, 1);
    const QPoint centre(shown.width() / 2, shown.height() / 2);
    // The mark is a black square from centre - 5 to centre + 4, that is 10 pixels across; the
    // white samples at -6 and +5 catch one that is a pixel too big or shifted.
    EXPECT_EQ(shown.pixelColor(centre - QPoint(5, 5)), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(centre + QPoint(4, 4)), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(centre + QPoint(5, 5)), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(centre - QPoint(6, 6)), QColor(Qt::white));
    // The last row is empty.
    EXPECT_EQ(TableCell(3, 2).pixelColor(centre), QColor(Qt::white));
}

// The headers are whole words at the font in use, and the widened columns
// still fit the window without a scroll bar.
TEST_F(RouteEditTest, EveryHeaderFitsItsColumnInsideTheWindow)
{
    OpenStreets();
    Edit().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit()));
    const QFontMetrics metrics = Table().horizontalHeader()->fontMetrics();
    const char* const headers[] = {"Имя маршрута", "Толщ.", "Цвет", "Видим.", "Длина (м)"};
    // Designed widths in pixels; a column may be wider when the font needs it but not narrower.
    // Together they take 146 + 35 + 35 + 34 + 69 = 319.
    const int designed[] = {146, 35, 35, 34, 69};
    int total = 0;
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(headers[c]);
        EXPECT_GE(Table().columnWidth(c), designed[c]);
        // The text needs 2 pixels before it and 1 after it: a word 40 pixels wide asks for a
        // column of at least 43.
        EXPECT_GE(Table().columnWidth(c), 2 + metrics.horizontalAdvance(QString::fromUtf8(headers[c])) + 1);
        total += Table().columnWidth(c);
    }
    EXPECT_LE(total, Table().viewport()->width());
}

TEST_F(RouteEditTest, DoubleClicksSetTheColourTheShownFlagAndTheParameters)
{
    OpenStreets();
    TMapObject* route = LayRoute({{-100, -150}, {-100, 150}});
    // Stands in for the colour dialog and checks that it is offered the route's present colour,
    // the red that laying gave it.
    Edit().ChooseColor = [](QColor preset) {
        EXPECT_EQ(preset, QColor(Qt::red));
        return QColor(Qt::green);
    };
    DoubleClickCell(2, 1);
    EXPECT_EQ(route->Color(), 0x00FF00);
    DoubleClickCell(3, 1);
    EXPECT_FALSE(route->Shown());
    DoubleClickCell(3, 1);
    EXPECT_TRUE(route->Shown());

    window->ZelDialogs().SetLibraryFolder(TestDialogLibraryFolder());
    int widthMaximum = 0;
    LibraryDialogDriver driver(TestDialogLibraryFolder(), [&widthMaximum](QDialog& d) {
        d.findChild<QLineEdit*>()->setText(QString::fromUtf8("Вдоль реки"));
        QList<QSpinBox*> boxes = d.findChildren<QSpinBox*>();
        // The width box is recognised by its value: the route was laid with width 1. A second box
        // holding 1 would be set to 0 as well.
        for (QSpinBox* box : boxes)
            if (box->value() == 1) {
                widthMaximum = box->maximum();
                box->setValue(0);
            }
        d.findChild<QPushButton*>()->click();
    });
    ASSERT_TRUE(driver.Installed());
    DoubleClickCell(0, 1);
    ASSERT_EQ(driver.Dialogs(), 1);
    EXPECT_EQ(driver.captions[0], QString::fromUtf8("Параметры маршрута 300"));
    EXPECT_EQ(widthMaximum, 255);
    EXPECT_EQ(route->Params()->GetText(MapObjectParam::Name), Cp1251::FromUtf8("Вдоль реки"));
    // Width 0 makes an area: the closing segment counts.
    EXPECT_EQ(route->LineWidth(), 0);
    // 300 units down and 300 back along the closing segment.
    EXPECT_EQ(route->Length(), 600);
    EXPECT_EQ(route->Color(), 0x00FF00);
}

TEST_F(RouteEditTest, ASelectedVertexFollowsTheMouseWhileTheButtonIsHeld)
{
    OpenStreets();
    TMapObject* route = LayRoute({{-100, -150}, {-100, 150}});
    // The midpoint is 150 units from either vertex, so the click hits the line and not an end.
    Click({-100, 0});  // on the line: selects
    ASSERT_EQ(S().SelectedRoute(), route);
    EXPECT_TRUE(route->Selected());
    EXPECT_EQ(Table().Row(), 1);

    // Pressing on a vertex starts the drag without waiting for a move; the index counts from 0, so
    // the second vertex is 1.
    QTest::mousePress(window->ZCMMap, Qt::LeftButton, Qt::NoModifier, Pixel({-100, 150}));
    EXPECT_EQ(S().DraggedPoint(), 1);
    MoveOverMap(Pixel({-50, 200}), Qt::LeftButton);
    QTest::mouseRelease(window->ZCMMap, Qt::LeftButton, Qt::NoModifier, Pixel({-50, 200}));
    EXPECT_EQ(route->Tops()[1], (TPoint{-50, 200}));
    EXPECT_EQ(S().DraggedPoint(), -1);
    // The button is still reported as held, but the release set the dragged index to -1, so a
    // later move must not carry the vertex along.
    MoveOverMap(Pixel({-10, 10}), Qt::LeftButton);
    EXPECT_EQ(route->Tops()[1], (TPoint{-50, 200}));
}

TEST_F(RouteEditTest, DeletingTheRouteBeingLaidEndsLaying)
{
    OpenStreets();
    LayRoute({{-100, -150}, {-100, 150}});
    window->MainMenu1->N16->trigger();
    Click({-200, -150});
    ASSERT_EQ(Table().RowCount(), 4);
    Table().SetCurrentCell(0, 2);
    // Row 2 is the second route, the one still open. Deleting it has to clear EditedRoute too, or
    // the next click would add a vertex to an object that is gone.
    Edit().SpeedButton3Click();
    EXPECT_FALSE(S().EditedRoute());
    EXPECT_EQ(S().RoutesCount(), 1);
    EXPECT_EQ(Table().RowCount(), 3);
    Click({-200, 100});
    EXPECT_EQ(Route(0)->TopsCount(), 2);
    // The header and the empty last row are not routes.
    for (int row : {0, 2}) {
        // With one route left, row 2 is now the empty last row, although it held a route a moment
        // ago.
        Table().SetCurrentCell(0, row);
        Edit().SpeedButton3Click();
        EXPECT_EQ(S().RoutesCount(), 1);
    }
}

TEST_F(RouteEditTest, ARightClickShowsTheLengthAndAddsNoVertex)
{
    OpenStreets();
    TMapObject* measured = LayRoute({{-100, -150}, {-100, 150}});
    window->MainMenu1->N16->trigger();
    TMapObject* laid = S().EditedRoute();
    Click({-200, -150});
    CapturedMessages messages;
    // The point is on the first route's line; the message gives that route's length, not that of
    // the open one.
    Click({-100, 0}, Qt::RightButton);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Длина маршрута 300 метров"}));
    EXPECT_EQ(laid->TopsCount(), 1);
    EXPECT_EQ(measured->TopsCount(), 2);
}

TEST_F(RouteEditTest, WhileTheGPSRecordsClicksAreRefusedWithItsMessage)
{
    OpenStreets();
    window->MainMenu1->N16->trigger();
    S().SetGPSPolling(true);
    // The refusal comes as a library dialog, so the library has to be in place before the click;
    // the driver accepts the dialog, or the click would not return.
    window->ZelDialogs().SetLibraryFolder(TestDialogLibraryFolder());
    LibraryDialogDriver driver(TestDialogLibraryFolder(), [](QDialog& d) { d.accept(); });
    Click({-100, -150});
    EXPECT_EQ(S().EditedRoute()->TopsCount(), 0);
    ASSERT_EQ(driver.Dialogs(), 1);
    EXPECT_EQ(driver.captions[0], "Zel Kartolo");
    EXPECT_EQ(driver.texts[0], QString::fromUtf8("Выполняется запись маршрута с GPS. Для ручной записи маршрута "
                                                 "остановите опрос GPS!"));
}

TEST_F(RouteEditTest, PickingEndPointsAndSearchingMakesGreenRoutesThatClicksPassBy)
{
    OpenStreets();
    LayRoute({{-100, -150}, {-100, 150}});
    Click({-295, -195});  // on the square: the route that the laying clicks selected is not any more
    ASSERT_FALSE(S().SelectedRoute());
    window->MainMenu1->RouteSearchItem->trigger();
    TRouteSearchPage& search = *Edit().TabSheet1;
    search.StartPoint->click();
    search.EndPoint->click();
    // Both buttons are down at once. The first click serves the start and releases only its
    // button, so the second click goes to the end point.
    ASSERT_TRUE(S().PicksRouteStart() && S().PicksRouteEnd());
    // The click is off the street; the nearest node, (0, 0), is taken, as (390, 210) later gives
    // (400, 200).
    Click({10, -20});
    EXPECT_FALSE(search.StartPoint->isChecked());
    EXPECT_TRUE(search.EndPoint->isChecked());
    ASSERT_TRUE(S().RouteStartNode());
    EXPECT_EQ(S().RouteStartNode()->X(), 0);
    const TPageGeo& geo = page->Geo();
    EXPECT_EQ(search.Label1->text().toStdString(),
              Cp1251::ToUtf8(geo.LongitudeLabel(0, 0).Text() + " : " + geo.LatitudeLabel(0).Text()));
    Click({390, 210});
    EXPECT_FALSE(search.EndPoint->isChecked());
    EXPECT_EQ(S().RouteEndNode()->Y(), 200);
    EXPECT_NE(search.Label2->text(), QString::fromUtf8("Конечная точка не задана"));

    search.CompileRoute->click();
    ASSERT_EQ(S().RoutesCount(), 1);  // the table was cleared first
    TMapObject* found = Route(0);
    EXPECT_EQ(found->Color(), 0x00FF00);
    EXPECT_EQ(found->LineWidth(), 5);
    EXPECT_EQ(found->Tops().front(), (TPoint{0, 0}));
    EXPECT_EQ(found->Tops().back(), (TPoint{400, 200}));
    EXPECT_EQ(Table().RowCount(), 3);

    // Leaving the search page rules out picking as the reason why the click selects nothing. The
    // point lies on the found route's last stretch from (400, 0) to (400, 200).
    Edit().PageControl1->setCurrentWidget(Edit().TabSheet2);
    Click({400, 100});
    EXPECT_FALSE(S().SelectedRoute());
    CapturedMessages messages;
    Click({400, 100}, Qt::RightButton);
    EXPECT_TRUE(messages.texts.empty());

    // Another page clears the points and their labels.
    window->SelectPage(0);
    EXPECT_EQ(search.Label1->text(), QString::fromUtf8("Начальная точка не задана"));
}

TEST_F(RouteEditTest, PickingOnAMapWithoutRouteInformationSaysWhatIsMissing)
{
    OpenStreets(false);
    window->ZelDialogs().SetLibraryFolder(TestDialogLibraryFolder());
    LibraryDialogDriver driver(TestDialogLibraryFolder(), [](QDialog& d) { d.accept(); });
    window->MainMenu1->RouteSearchItem->trigger();
    Click({10, 10});  // no button down: nothing
    EXPECT_EQ(driver.Dialogs(), 0);
    Edit().TabSheet1->StartPoint->click();
    Click({10, 10});
    ASSERT_EQ(driver.Dialogs(), 1);
    EXPECT_EQ(driver.captions[0], QString::fromUtf8("Не найдена информация о маршрутах"));
    EXPECT_EQ(driver.texts[0], QString::fromUtf8("На открытой карте не найдан слой с информацией о маршрутах. Этот "
                                                 "слой должен иметь идентификатор \"ROUTESINFO\""));
    EXPECT_FALSE(S().RouteStartNode());
    // Off the search page the button picks nothing.
    Edit().PageControl1->setCurrentWidget(Edit().TabSheet2);
    Click({10, 10});
    EXPECT_EQ(driver.Dialogs(), 1);
}

// The layers window may delete the viewer's own routes layer and the route
// information level; nothing is laid or picked in them afterwards.
TEST_F(RouteEditTest, DeletingTheRoutesLayerOrTheInfoLevelInTheLayersWindowLetsThemGo)
{
    OpenStreets();
    LayRoute({{-100, -150}, {-100, 150}});
    Click({-295, -195});  // the square: no route selected, so the next click picks
    window->MainMenu1->RouteSearchItem->trigger();
    TRouteSearchPage& search = *Edit().TabSheet1;
    search.StartPoint->click();
    Click({10, -20});
    search.EndPoint->click();
    Click({390, 210});
    ASSERT_TRUE(S().RouteStartNode() && S().RouteEndNode());
    // Keeps the laid route beside the found one, hence two routes below.
    search.cleartable->setChecked(false);
    search.CompileRoute->click();  // the search kept afterwards walked the level's nodes
    ASSERT_EQ(S().RoutesCount(), 2);
    window->MainMenu1->N16->trigger();
    ASSERT_TRUE(S().EditedRoute());

    window->N7Click();
    TMapLayersEdit& layers = *window->ZCMMap->CurrentLayersEdit();
    // The layers window has dialogs of its own, so the folder has to be set here and not on the
    // main window.
    layers.Dialogs().SetLibraryFolder(TestDialogLibraryFolder());
    LibraryDialogDriver driver(TestDialogLibraryFolder(), [](QDialog& d) { d.accept(); });
    ASSERT_TRUE(driver.Installed());
    // Only marks the line, in spite of its name; DeleteLayerClick or DeleteLevelClick then deletes
    // what is marked.
    auto deleteLine = [](TMapLayerList& list, int line) { list.setCurrentRow(line), list.item(line)->setSelected(true); };
    const int routesLine = page->IndexOfLayer(S().RoutesLayer());
    ASSERT_GE(routesLine, 0);
    deleteLine(*layers.LayerList(), routesLine);
    layers.DeleteLayerClick();
    ASSERT_EQ(driver.Dialogs(), 1);  // the layer held a route: asked and confirmed
    ASSERT_EQ(page->IndexOfLayer(S().RoutesLayer()), -1);

    // The session must hold no pointer into the deleted layer: neither the layer itself nor the
    // route that was open in it.
    EXPECT_FALSE(S().RoutesLayer());
    EXPECT_FALSE(S().EditedRoute());
    EXPECT_EQ(Table().RowCount(), 2);
    // Without a routes layer the menu item starts nothing, so the click after it finds no route to
    // extend.
    window->MainMenu1->N16->trigger();
    Click({-100, 0});
    EXPECT_FALSE(S().EditedRoute());
    EXPECT_EQ(S().RoutesCount(), 0);

    layers.SetActivePageIndex(1);
    deleteLine(*layers.LevelList(), 0);
    layers.DeleteLevelClick();
    ASSERT_EQ(page->CommLevels()->Count(), 0);
    // Both end nodes belonged to the deleted level, so the session has to forget them, and the
    // label goes back to its empty text.
    EXPECT_FALSE(S().RouteStartNode());
    EXPECT_FALSE(S().RouteEndNode());
    EXPECT_EQ(search.Label1->text(), QString::fromUtf8("Начальная точка не задана"));
    search.CompileRoute->click();  // no end points: the old search goes, nothing new is found
    EXPECT_EQ(S().RoutesCount(), 0);
}

TEST_F(RouteEditTest, RoutesAreSavedAndLoadedThroughTheButtonsAndADamagedFileIsRefused)
{
    OpenStreets();
    LayRoute({{-100, -150}, {-100, 150}});
    const std::string path = (folder / "walk").string();
    Edit().ChooseSaveFile = [&path] { return QString::fromStdString(path); };
    Edit().SpeedButton6Click();
    ASSERT_TRUE(std::filesystem::exists(path + ".zrt"));

    // One vertex only, so that the vertex count after loading tells the saved route from this one.
    // Loading replaces the routes: one is left, not three.
    LayRoute({{-200, -150}});
    Edit().ChooseOpenFile = [&path] { return QString::fromStdString(path + ".zrt"); };
    Edit().SpeedButton5Click();
    ASSERT_EQ(S().RoutesCount(), 1);
    EXPECT_EQ(Route(0)->TopsCount(), 2);
    EXPECT_EQ(Table().RowCount(), 3);

    std::vector<uint8_t> bytes = *ReadWholeFile(path + ".zrt");
    // Cutting 3 bytes off the end makes a file that starts well and breaks off. The refused load
    // has to leave the routes in the table as they were.
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(WriteFileAtomically(path + ".zrt", bytes));
    CapturedMessages messages;
    Edit().SpeedButton5Click();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("повреждён"), std::string::npos);
    EXPECT_EQ(S().RoutesCount(), 1);

    Edit().SpeedButton7Click();
    EXPECT_FALSE(Route(0)->Shown());
}

TEST_F(RouteEditTest, GpxFromTheMenuWritesTheRoutesAndAddsThemBack)
{
    OpenStreets();
    LayRoute({{-100, -150}, {-100, 150}});
    const std::string path = (folder / "out").string();
    Edit().ChooseGpxSaveFile = [&path] { return QString::fromStdString(path); };
    window->MainMenu1->GpxExportItem->trigger();
    ASSERT_TRUE(std::filesystem::exists(path + ".gpx"));

    Edit().ChooseGpxOpenFile = [&path] { return QString::fromStdString(path + ".gpx"); };
    window->MainMenu1->GpxImportItem->trigger();
    // Import adds to the routes instead of replacing them, unlike loading a .zrt file, so the laid
    // route stays at 0 and its copy stands at 1.
    ASSERT_EQ(S().RoutesCount(), 2);
    for (int i = 0; i < 2; ++i) {
        TPoint back = Route(1)->Tops()[size_t(i)], laid = Route(0)->Tops()[size_t(i)];
        // The points went through geographic coordinates and text, which may shift each by one
        // unit.
        EXPECT_NEAR(back.X, laid.X, 1) << i;
        EXPECT_NEAR(back.Y, laid.Y, 1) << i;
    }
    EXPECT_EQ(Route(1)->Params()->GetText(MapObjectParam::Key), UserRouteKey);
    EXPECT_EQ(Table().RowCount(), 4);

    // The bytes spell a well-formed but foreign XML document, so it is the kind of file that is
    // refused and not its syntax.
    ASSERT_TRUE(WriteFileAtomically(path + ".gpx", std::vector<uint8_t>{'<', 'k', 'm', 'l', '/', '>'}));
    CapturedMessages messages;
    window->MainMenu1->GpxImportItem->trigger();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("не является файлом GPX"), std::string::npos) << messages.texts[0];
    EXPECT_EQ(S().RoutesCount(), 2);
}

// A street grid of 40 × 40 crossings, each street one object with a node
// at every crossing.
std::string LargeGridFile()
{
    TMapDocument doc;
    TMapPage* page = doc.Pages()->Page(doc.Pages()->Add());
    TMapCommLevels& levels = *page->CommLevels();
    TMapComms* streets = levels.Layer(levels.Add());
    streets->Params()->SetText(CommLevelParam::LevelKey, "ROUTESINFO");
    constexpr int Side = 40;
    for (int i = 0; i < Side; ++i) {
        // Row i runs along y = i * 100 and column i along x = i * 100, so each crossing holds two
        // nodes, one from each street, at the same point: 1600 crossings, 3200 nodes. The streets
        // have nothing in common but these positions.
        TMapComm* row = streets->CommObject(streets->Add());
        TMapComm* column = streets->CommObject(streets->Add());
        for (int k = 0; k < Side; ++k) {
            row->AddNode(k * 100, i * 100);
            column->AddNode(i * 100, k * 100);
        }
    }
    return WriteTempFile("grid40.zcm", WriteMapFile(doc, 4));
}

TEST_F(RouteEditTest, TheSearchShowsItsProgressBoxAndStopsOnCancel)
{
    // Corner to corner the search fills its 50 000 routes (a tenth of a second).
    Open({LargeGridFile()});
    TMapComms& streets = *S().RouteInfoLevel();
    // The end nodes are set directly, since the page pointer that Click needs is not set here. The
    // last crossing is (40 - 1) * 100 = 3900 on both axes.
    S().SetRouteStartNode(streets.NearestNode(0, 0));
    S().SetRouteEndNode(streets.NearestNode(3900, 3900));
    window->MainMenu1->RouteSearchItem->trigger();
    TRouteSearchPage& search = *Edit().TabSheet1;
    search.DepthEdit->setValue(50000);
    search.CountEdit->setValue(5);
    QString cancelText;
    bool modal = false;
    // Runs inside the click on CompileRoute below, while the box is open, and presses Cancel at
    // once. The text and the flag are captured by reference and read only after that click has
    // returned.
    QObject::connect(&search, &TRouteSearchPage::SearchProgressShown, &search, [&](QProgressDialog& progress) {
        cancelText = progress.findChild<QPushButton*>()->text();
        modal = progress.windowModality() == Qt::ApplicationModal;
        progress.findChild<QPushButton*>()->click();
    });
    search.CompileRoute->click();
    EXPECT_EQ(cancelText, QString::fromUtf8("Отмена"));
    EXPECT_TRUE(modal);
    ASSERT_TRUE(search.Search());
    EXPECT_TRUE(search.Search()->Cancelled());
    // Only complete routes become routes; the table has what was found.
    int complete = 0;
    while (complete < search.Search()->Count() && search.Search()->Route(complete)->Complete()) ++complete;
    // Three complete routes give three in the table, twelve give five, the number set in
    // CountEdit.
    EXPECT_EQ(S().RoutesCount(), std::min(complete, 5));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// The demo city's street graph: from ул. Садовая × ул. Гагарина to
// ул. Восточная × ул. Заречная the route has to cross the river on пр. Мира.
TEST_F(RouteEditTest, TheSearchFromTheMenuFindsARouteAcrossTheDemoCity)
{
    Open({KARTOLO_DEMO_MAP});
    page = &Page(0);
    page->SetScale(25);
    // Puts the start 400 units inside the view on both axes, which is pixel 100 at scale 25; the
    // end, 1800 units from the left edge, comes to 450, so one view serves both clicks.
    page->SetViewCoord(36950 - 400, 27350 - 400);
    window->MainMenu1->RouteSearchItem->trigger();
    TRouteSearchPage& search = *Edit().TabSheet1;
    search.StartPoint->click();
    Click({36950, 27350});
    search.EndPoint->click();
    Click({38350, 28360});
    ASSERT_TRUE(S().RouteStartNode() && S().RouteEndNode());
    EXPECT_EQ(S().RouteStartNode()->X(), 36950);
    EXPECT_EQ(S().RouteEndNode()->Y(), 28360);

    search.CompileRoute->click();
    ASSERT_EQ(S().RoutesCount(), 1);
    const std::vector<TPoint>& tops = Route(0)->Tops();
    EXPECT_EQ(tops.front(), (TPoint{36950, 27350}));
    EXPECT_EQ(tops.back(), (TPoint{38350, 28360}));
    EXPECT_EQ(Route(0)->Params()->GetText(MapObjectParam::Name), Cp1251::FromUtf8("Маршрут № 1"));
    // 1400 units across and 1010 down give a straight line of about 1726.3, cut to 1726.
    EXPECT_GE(Route(0)->LengthInUnit(100), 1726);  // no shorter than the straight line
    // Read before the next search, which clears the table and replaces Route(0).
    const int32_t found = Route(0)->LengthInUnit(100);

    // The shortest route is no longer than the one the default order found.
    search.Algoritm->setCurrentIndex(4);
    search.CompileRoute->click();
    ASSERT_EQ(S().RoutesCount(), 1);
    EXPECT_EQ(Route(0)->Tops().front(), (TPoint{36950, 27350}));
    EXPECT_EQ(Route(0)->Tops().back(), (TPoint{38350, 28360}));
    EXPECT_LE(Route(0)->LengthInUnit(100), found);
    EXPECT_GE(Route(0)->LengthInUnit(100), 1726);
    const QImage map = MapPicture();
    const std::vector<TPoint>& shortest = Route(0)->Tops();
    EXPECT_EQ(map.pixelColor(Pixel(shortest[shortest.size() / 2])), QColor(Qt::green));
    // Pictures for people to look at are saved only when the variable is set, and it names the
    // folder; the checks do not depend on it.
    if (const char* shots = std::getenv("KARTOLO_SHOTS")) {
        map.save(QString(shots) + "/route-search-map.png");
        Edit().grab().save(QString(shots) + "/route-search-window.png");
    }
}

}  // namespace
}  // namespace kartolo::test
