/*
 * Drives the route side of a viewer session without a window: laying, selecting, measuring,
 * dragging vertices, picking search nodes and replacing routes. What a press on the map does
 * depends on the session's state, whether a route is being laid, one is selected or nodes are
 * being picked, and the returned TMapPress tells which case applied. The key in a route's
 * parameters separates the user's routes from those a search adds. The session keeps pointers to
 * the edited and selected routes, so replacing the routes has to clear them.
 */
#include <gtest/gtest.h>

#include "model/MapDocument.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommTraces.h"
#include "viewer/core/RouteRecords.h"
#include "viewer/core/ViewerHost.h"
#include "viewer/core/ViewerLayers.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

// Stands in for the window: it has no document and no size, and it remembers the last cursor shape
// so that tests can see the session change it.
struct CursorHost : TViewerHost {
    TMapDocument* Document() const override { return nullptr; }
    void OpenMap(const std::string&) override {}
    void SelectPage(int) override {}
    void RepaintMap() override {}
    void RebuildPagesMenu() override {}
    bool Visible() const override { return true; }
    void SetVisible(bool) override {}
    void SetMapCursor(TMapCursorShape shape) override { cursor = shape; }
    int32_t MapWidth() const override { return 0; }
    int32_t MapHeight() const override { return 0; }
    TMapCursorShape cursor = TMapCursorShape::Default;
};

// One page with a map layer (a "ROUTE"-keyed object among its objects), a
// ROUTESINFO level of one street with nodes at (0,0), (100,0), (100,100),
// and the viewer's layers.
class ViewerSessionRoutesTest : public ::testing::Test {
protected:
    ViewerSessionRoutesTest()
    {
        TMapPages& pages = *doc.Pages();
        TMapPage& page = *pages.Page(pages.Add());
        TMapObjects* layer = page.Layer(page.AddLayer());
        mapRoute = layer->Item(layer->Add(ObjectPolyline));
        // This object lies in an ordinary map layer, not in the routes layer, and carries the same
        // key as a user's route.
        mapRoute->Params()->SetText(MapObjectParam::Key, UserRouteKey);
        TMapCommLevels& levels = *page.CommLevels();
        TMapComms* info = levels.Layer(levels.Add());
        // Node picking finds the street level by this key; a page without such a level answers
        // NoRouteInfo.
        info->Params()->SetText(CommLevelParam::LevelKey, RoutesInfoLevelKey);
        street = info->CommObject(info->Add());
        street->AddNode(0, 0), street->AddNode(100, 0), street->AddNode(100, 100);
        AddViewerLayers(pages);
        session.SetHost(&host);
        session.MapOpened(pages);
    }
    // Detaches the host while both objects still exist.
    ~ViewerSessionRoutesTest() override { session.SetHost(nullptr); }

    TMapObject* Route(int i) const { return session.RoutesLayer()->Item(i); }

    // Members are destroyed in reverse order, so the session goes before the host and this
    // document, to whose objects it holds pointers.
    TMapDocument doc;
    CursorHost host;
    TViewerSession session;
    TMapObject* mapRoute = nullptr;
    TMapComm* street = nullptr;
};

TEST_F(ViewerSessionRoutesTest, LayingAddsVerticesUntilClosedAndNotWhileTheGPSRecords)
{
    TRouteParams params;
    params.Name = "Walk";
    params.Width = 3;
    params.Color = 0xFF0000;
    TMapObject* route = session.BeginRoute(params);
    ASSERT_TRUE(route);
    EXPECT_EQ(session.EditedRoute(), route);
    EXPECT_EQ(host.cursor, TMapCursorShape::HandPoint);
    EXPECT_EQ(route->Params()->GetText(MapObjectParam::Key), UserRouteKey);
    EXPECT_EQ(route->Params()->GetText(MapObjectParam::Name), "Walk");
    EXPECT_EQ(route->LineWidth(), 3);
    EXPECT_EQ(route->Color(), 0xFF0000);

    EXPECT_EQ(session.MapLeftPressed(10, 20), TMapPress::VertexAdded);
    EXPECT_EQ(session.MapLeftPressed(30, 20), TMapPress::VertexAdded);
    // While polling is on, a press is refused and adds no vertex, but the route stays open: the
    // count is still 2 afterwards.
    session.SetGPSPolling(true);
    EXPECT_EQ(session.MapLeftPressed(50, 50), TMapPress::RefusedWhilePolling);
    session.SetGPSPolling(false);
    EXPECT_EQ(route->TopsCount(), 2);
    session.DeleteLastTop();
    EXPECT_EQ(route->Tops(), (std::vector<TPoint>{{10, 20}}));

    session.CloseRoute();
    EXPECT_FALSE(session.EditedRoute());
    EXPECT_EQ(host.cursor, TMapCursorShape::Default);
    // With no edited route, no selection and no picking, a press has nothing to act on, and the
    // closed route keeps its single vertex.
    EXPECT_EQ(session.MapLeftPressed(70, 70), TMapPress::Nothing);
    EXPECT_EQ(route->TopsCount(), 1);
}

TEST_F(ViewerSessionRoutesTest, AWidthOf256IsStoredAs0AndMakesAnArea)
{
    TRouteParams params;
    params.Width = 256;
    TMapObject* route = session.BeginRoute(params);
    for (TPoint p : {TPoint{0, 0}, TPoint{300, 0}, TPoint{300, 400}}) session.MapLeftPressed(p.X, p.Y);
    // The width is kept in one byte, and the low byte of 256 is 0. A width of 0 marks an area,
    // which is why the length below includes the closing side.
    EXPECT_EQ(route->LineWidth(), 0);
    // 300 + 400 and the closing 500; the page's Discret 100 makes units metres.
    EXPECT_EQ(route->Length(), 1200);
    EXPECT_EQ(route->LengthInUnit(100), 1200);
}

TEST_F(ViewerSessionRoutesTest, OnlyAUsersRouteIsSelectedAndMeasuredAndTheOthersLoseTheirMark)
{
    TMapObject* a = session.BeginRoute({});
    session.MapLeftPressed(0, 0), session.MapLeftPressed(30, 40);
    session.CloseRoute();
    TMapObject* found = session.AddRoute();  // as a search makes it: no key
    // Marked by hand, to show that selecting another route clears marks the session did not set
    // itself.
    found->SetSelected(true);

    // The first flag asks for selection and the second for measuring; without measuring there is
    // no length to return.
    EXPECT_EQ(session.ObjectClicked(a, true, false), std::nullopt);
    EXPECT_EQ(session.SelectedRoute(), a);
    EXPECT_TRUE(a->Selected());
    EXPECT_FALSE(found->Selected());

    // A click on a route without the key selects nothing, yet it still drops the earlier selection
    // and its mark.
    EXPECT_EQ(session.ObjectClicked(found, true, false), std::nullopt);
    EXPECT_FALSE(session.SelectedRoute());
    EXPECT_FALSE(a->Selected());
    EXPECT_FALSE(found->Selected());

    // The vertices (0,0) and (30,40) are 50 apart. A route that may not be measured gives nullopt,
    // which differs from the 0 of a keyed route without vertices.
    EXPECT_EQ(session.ObjectClicked(a, false, true), 50);
    EXPECT_EQ(session.ObjectClicked(found, false, true), std::nullopt);
    // A map object keyed ROUTE counts as a route too, as the key is all that is asked.
    EXPECT_EQ(session.ObjectClicked(mapRoute, false, true), 0);
    EXPECT_EQ(session.ObjectClicked(nullptr, true, false), std::nullopt);
}

TEST_F(ViewerSessionRoutesTest, APressNearAVertexOfTheSelectedRouteDragsIt)
{
    TMapObject* a = session.BeginRoute({});
    session.MapLeftPressed(0, 0), session.MapLeftPressed(100, 100);
    session.CloseRoute();
    session.ObjectClicked(a, true, false);
    // The vertices are (0,0) and (100,100). A press 2 units off on both axes still catches one,
    // while 3 units off on one axis misses. A miss also resets the index to -1, as the second row
    // shows after the first has set it to 1.
    struct Row {
        TPoint press;
        int dragged;
    } rows[] = {{{98, 102}, 1}, {{97, 100}, -1}, {{2, -2}, 0}, {{50, 50}, -1}};
    for (const Row& row : rows) {
        EXPECT_EQ(session.MapLeftPressed(row.press.X, row.press.Y), TMapPress::DragChecked);
        EXPECT_EQ(session.DraggedPoint(), row.dragged) << row.press.X << "," << row.press.Y;
    }
}

TEST_F(ViewerSessionRoutesTest, PickingTakesTheNearestNodeStartFirst)
{
    session.SetRoutePicking(true, true);
    // The distance to (100,0) is about 14 and to either other node about 91. The first press fills
    // the start and switches its picking off, so the next one goes to the end.
    EXPECT_EQ(session.MapLeftPressed(90, 10), TMapPress::NodePicked);
    EXPECT_EQ(session.RouteStartNode(), street->Node(1));
    EXPECT_FALSE(session.PicksRouteStart());
    EXPECT_TRUE(session.PicksRouteEnd());
    EXPECT_EQ(session.MapLeftPressed(95, 120), TMapPress::NodePicked);
    EXPECT_EQ(session.RouteEndNode(), street->Node(2));
    // Both picks are used up, so the same press now does nothing.
    EXPECT_EQ(session.MapLeftPressed(95, 120), TMapPress::Nothing);

    TMapDocument bare;
    bare.Pages()->Add();
    AddViewerLayers(*bare.Pages());
    session.MapOpened(*bare.Pages());
    session.SetRoutePicking(false, true);
    EXPECT_EQ(session.MapLeftPressed(0, 0), TMapPress::NoRouteInfo);
    // The end node picked on the former map must be gone, as it belongs to another document.
    EXPECT_FALSE(session.RouteEndNode());
}

TEST_F(ViewerSessionRoutesTest, SearchRoutesAreGreenNumberedKeylessAndWithoutRepeatedPoints)
{
    // Left open on purpose: the search routes must remove it and also clear the session's pointer
    // to it.
    session.BeginRoute({});
    Ref<TMapCommTraces> traces;
    TMapCommTraces::Search(doc.Pages()->Page(0), traces, street->Node(0), street->Node(2), 300, 4, 5000, 1);
    ASSERT_TRUE(traces);
    ASSERT_GT(traces->Count(), 0);
    ASSERT_TRUE(traces->Route(0)->Complete());

    // The second argument is the line width; true removes the present routes first, while false,
    // as below, adds to them.
    session.AddSearchRoutes(*traces, 5, true);
    EXPECT_FALSE(session.EditedRoute());  // the route being laid went with the others
    ASSERT_EQ(session.RoutesCount(), 1);
    EXPECT_EQ(Route(0)->Color(), 0x00FF00);
    EXPECT_EQ(Route(0)->LineWidth(), 5);
    EXPECT_EQ(Route(0)->Params()->GetText(MapObjectParam::Name), "\xCC\xE0\xF0\xF8\xF0\xF3\xF2 \xB9 1");
    // Without the key a found route cannot be selected or measured by a click.
    EXPECT_EQ(Route(0)->Params()->GetText(MapObjectParam::Key), "");
    const std::vector<TPoint>& tops = Route(0)->Tops();
    ASSERT_GE(tops.size(), 2u);
    EXPECT_EQ(tops.front(), (TPoint{0, 0}));
    EXPECT_EQ(tops.back(), (TPoint{100, 100}));
    // Neighbouring vertices must differ, so a point shared by two pieces of the path appears once.
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_NE(tops[i], tops[i - 1]);

    session.AddSearchRoutes(*traces, 2, false);
    EXPECT_EQ(session.RoutesCount(), 2);
}

TEST_F(ViewerSessionRoutesTest, ReplacingTheRoutesForgetsTheLaidAndSelectedOnes)
{
    TMapObject* a = session.BeginRoute({});
    session.MapLeftPressed(1, 1);
    session.ObjectClicked(a, true, false);
    // Together with the calls above this sets every reference at once: the route is still being
    // laid, is selected and has a dragged vertex.
    session.SetDraggedPoint(0);
    // The records are copies, so they stay usable while the routes they came from are deleted.
    // After the replacement the pointer a must not be used.
    std::vector<TRouteRecord> records = session.RouteRecords();
    ASSERT_EQ(records.size(), 1u);
    session.ReplaceRoutes(records);
    EXPECT_FALSE(session.EditedRoute());
    EXPECT_FALSE(session.SelectedRoute());
    EXPECT_EQ(session.DraggedPoint(), -1);
    ASSERT_EQ(session.RoutesCount(), 1);
    EXPECT_EQ(Route(0)->TopsCount(), 1);
    // The key travels inside the record, so a restored route still counts as the user's own.
    EXPECT_EQ(Route(0)->Params()->GetText(MapObjectParam::Key), UserRouteKey);
}

}  // namespace
}  // namespace kartolo
