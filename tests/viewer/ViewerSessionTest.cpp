/*
 * Drives a TViewerSession over a small two-page document and checks what it remembers: the layers
 * of the page shown, the routes being edited or selected, the search ends, the dragged vertex and
 * the GPS position. The fixture builds the map first, then subscribes a recorder, then opens the
 * map, so the tests can check both the state and the change notices. References into the map have
 * to be dropped when the map, the page or the route goes. Two tests use other objects, a stub host
 * for scrolling and repainting and a separate session for its observers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/MapDocument.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "support/StubViewerHost.h"
#include "viewer/core/ViewerLayers.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

// Two pages with the viewer's layers; page 0 also has a ROUTESINFO level
// with one node.
class ViewerSessionTest : public ::testing::Test {
protected:
    ViewerSessionTest()
    {
        // The level must be the first one on page 0, since InfoNode() and the opening test reach
        // it by index 0.
        TMapPages& pages = *doc.Pages();
        pages.Add();
        pages.Add();
        TMapCommLevels& levels = *pages.Page(0)->CommLevels();
        TMapComms* info = levels.Layer(levels.Add());
        info->Params()->SetText(CommLevelParam::LevelKey, RoutesInfoLevelKey);
        TMapComm* street = info->CommObject(info->Add());
        street->AddNode(1, 2);
        // The layers must exist before MapOpened() below, because the session picks up its routes
        // and mobiles layers there.
        AddViewerLayers(pages);
        // Subscribing before the map is opened puts that first notice into the list as well. Tests
        // that count or compare notices therefore clear the list first.
        session.Subscribe([this](TSessionChange c) { changes.push_back(c); });
        session.MapOpened(pages);
    }

    TMapPage& Page(int i) { return *doc.Pages()->Page(i); }
    TMapCommNode* InfoNode() { return Page(0).CommLevels()->Layer(0)->CommObject(0)->Node(0); }

    // Members are destroyed in reverse order, so the session goes before the document whose layers
    // and routes it refers to.
    TMapDocument doc;
    TViewerSession session;
    std::vector<TSessionChange> changes;
};

TEST_F(ViewerSessionTest, OpeningTakesPageZerosLayersAndClearsTheRouteState)
{
    EXPECT_EQ(session.RoutesLayer(), RoutesLayerOf(Page(0)));
    EXPECT_EQ(session.MobilesLayer(), MobilesLayerOf(Page(0)));
    EXPECT_EQ(session.RouteInfoLevel(), Page(0).CommLevels()->Layer(0));

    // Each value is moved away from its empty state first, so that the second MapOpened() has
    // something to clear. The same document is opened again, which shows that the reset does not
    // depend on the map being a different one.
    session.SetEditedRoute(session.AddRoute());
    session.SetSelectedRoute(session.RoutesLayer()->Item(0));
    session.SetDraggedPoint(2);
    session.SetRouteStartNode(InfoNode());
    session.MapOpened(*doc.Pages());
    EXPECT_FALSE(session.EditedRoute());
    EXPECT_FALSE(session.SelectedRoute());
    EXPECT_EQ(session.DraggedPoint(), -1);
    EXPECT_FALSE(session.RouteStartNode());
    EXPECT_EQ(changes.back(), TSessionChange::Map);

    // A document without pages has no routes layer, so adding a route gives null and the count is
    // 0 instead of a failure.
    TMapDocument empty;
    session.MapOpened(*empty.Pages());
    EXPECT_FALSE(session.RoutesLayer());
    EXPECT_FALSE(session.AddRoute());
    session.DeleteRoute(0);  // nothing to delete, nothing breaks
    EXPECT_EQ(session.RoutesCount(), 0);
}

TEST_F(ViewerSessionTest, APageChangeEndsLayingAndTheSearchButKeepsTheSelection)
{
    session.SetEditedRoute(session.AddRoute());
    session.SetSelectedRoute(session.RoutesLayer()->Item(0));
    session.SetRouteStartNode(InfoNode());
    session.SetRouteEndNode(InfoNode());
    session.PageSelected(&Page(1));
    EXPECT_FALSE(session.EditedRoute());
    EXPECT_FALSE(session.RouteStartNode());
    EXPECT_FALSE(session.RouteEndNode());
    EXPECT_EQ(session.RoutesLayer(), RoutesLayerOf(Page(1)));
    // Only page 0 was given a ROUTESINFO level, so on page 1 the pointer has to become null and
    // not keep the level of the page left behind.
    EXPECT_FALSE(session.RouteInfoLevel());
    EXPECT_EQ(session.Page(), &Page(1));
    EXPECT_EQ(changes.back(), TSessionChange::Page);
}

TEST_F(ViewerSessionTest, DeletingARouteClearsTheReferencesToItAndEndsTheDrag)
{
    TMapObject* first = session.AddRoute();
    TMapObject* second = session.AddRoute();
    session.SetEditedRoute(first);
    session.SetSelectedRoute(second);
    session.SetDraggedPoint(0);

    // Index 0 is the edited route. The selection is on the other route and must survive, while the
    // drag ends.
    session.DeleteRoute(0);
    EXPECT_FALSE(session.EditedRoute());
    EXPECT_EQ(session.SelectedRoute(), second);
    EXPECT_EQ(session.DraggedPoint(), -1);
    EXPECT_EQ(session.RoutesCount(), 1);

    session.DeleteRoute(5);  // out of range: nothing
    EXPECT_EQ(session.SelectedRoute(), second);

    // Now the edited and the selected route are different objects, and deleting all of them must
    // clear both references.
    session.SetEditedRoute(session.AddRoute());
    session.DeleteAllRoutes();
    EXPECT_FALSE(session.EditedRoute());
    EXPECT_FALSE(session.SelectedRoute());
    EXPECT_EQ(session.RoutesCount(), 0);
    EXPECT_EQ(changes.back(), TSessionChange::Routes);
}

TEST_F(ViewerSessionTest, TheFirstFixIsWhatMakesAMarker)
{
    EXPECT_FALSE(session.HasGPSFix());
    session.SetGPSPosition({-55.75f, 37.62f, 10, 90});
    EXPECT_TRUE(session.HasGPSFix());
    EXPECT_FLOAT_EQ(session.GPSPosition().Latitude, -55.75f);

    // Drops the notices from opening and from the fix, so that the comparison below sees polling
    // alone: two calls, one notice.
    changes.clear();
    session.SetGPSPolling(true);
    session.SetGPSPolling(true);  // no change, no notice
    EXPECT_EQ(changes, (std::vector<TSessionChange>{TSessionChange::GPSPolling}));
}

// The main window's side without a window: a map of the fixture's document
// shown 800 x 600 pixels.
TEST_F(ViewerSessionTest, AFixKeepsThePositionInViewWhenFollowingAndRepaintsEitherWay)
{
    test::StubViewerHost host(&doc);
    session.SetHost(&host);
    doc.Pages()->SetCurrentPage(0);
    TMapPage& page = Page(0);
    page.SetScale(100);
    session.SetGPSPosition({-55.75f, 37.62f, 10, 90});
    const TPoint point = page.GeoToLinearCoord(-55.75f, 37.62f);
    // The position lies 100 pixels right of and below the view's corner. The view is 800 x 600, so
    // following it needs no scroll, but a repaint is still due.
    page.SetViewCoord(point.X - 100, point.Y - 100);  // well inside the view

    session.FollowGPSPosition(true);
    EXPECT_EQ(page.GetViewCoord(), (TPoint{point.X - 100, point.Y - 100}));
    EXPECT_EQ(host.repaints, 1);

    // The view now starts 10 to the right of the position, which is therefore just outside its
    // left edge. Without following, the view must stay there.
    page.SetViewCoord(point.X + 10, point.Y);  // the point left the view
    session.FollowGPSPosition(false);
    EXPECT_EQ(page.GetViewCoord(), (TPoint{point.X + 10, point.Y}));
    EXPECT_EQ(host.repaints, 2);
    session.FollowGPSPosition(true);
    // Following centres the position: half of 800 x 600 is 400 x 300, subtracted from the point.
    EXPECT_EQ(page.GetViewCoord(), (TPoint{point.X - 400, point.Y - 300}));
    EXPECT_EQ(host.repaints, 3);
    // The host is a local and dies before the fixture's session, so it is detached before the
    // pointer could dangle.
    session.SetHost(nullptr);
}

TEST_F(ViewerSessionTest, AFixGoesIntoTheRouteBeingLaidUnlessItIsItsLastVertex)
{
    session.SetGPSPosition({-55.75f, 37.62f, 10, 90});
    EXPECT_FALSE(session.RecordGPSPosition());  // nothing is being laid

    TMapObject* route = session.AddRoute();
    // The route starts with a vertex that is not the fix, so the first recording has to add one.
    // With two accepted fixes that makes three vertices and two Routes notices; the repeated fix
    // adds neither.
    route->AddTop(1, 1);
    session.SetEditedRoute(route);
    changes.clear();
    EXPECT_TRUE(session.RecordGPSPosition());
    EXPECT_FALSE(session.RecordGPSPosition());
    session.SetGPSPosition({-55.76f, 37.62f, 10, 90});
    EXPECT_TRUE(session.RecordGPSPosition());
    ASSERT_EQ(route->TopsCount(), 3);
    EXPECT_EQ(route->GetTopCoord(1), Page(0).GeoToLinearCoord(-55.75f, 37.62f));
    EXPECT_EQ(route->GetTopCoord(2), Page(0).GeoToLinearCoord(-55.76f, 37.62f));
    EXPECT_EQ(std::count(changes.begin(), changes.end(), TSessionChange::Routes), 2);
}

TEST_F(ViewerSessionTest, AnObserverMayLeaveWhileItIsTold)
{
    TViewerSession s;
    int calls = 0;
    int second = 0;
    // The lambda holds the second id by reference, because that id is only known after the next
    // Subscribe().
    const int first = s.Subscribe([&](TSessionChange) {
        ++calls;
        s.Unsubscribe(second);  // a window closing another
    });
    second = s.Subscribe([&](TSessionChange) { ADD_FAILURE() << "called after it left"; });
    // The first observer removes the second in the middle of this round, so the second must be
    // skipped although it was subscribed when the round began. By the next round both have left,
    // and the count stays at 1.
    s.RoutesChanged();
    s.Unsubscribe(first);
    s.RoutesChanged();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kartolo
