/*
 * Holds the state the viewer's windows share and passes changes on to subscribers through Notify,
 * after the new state is in place. Opening a map or selecting a page clears route state and then
 * takes the layers through TakePageLayers; PageLayersChanged later drops those that have left the
 * page. Route deletions pass through ForgetRoute first, so the session keeps no reference to a
 * deleted route. A GPS fix must be stored with SetGPSPosition before FollowGPSPosition or
 * RecordGPSPosition is called, because both work from the stored position.
 */
#include "viewer/core/ViewerSession.h"

#include <algorithm>

#include "model/MapPage.h"
#include "model/MapPages.h"
#include "model/MapDocument.h"
#include "networks/MapCommLevels.h"
#include "viewer/core/GPSFollow.h"
#include "viewer/core/ViewerHost.h"
#include "viewer/core/ViewerLayers.h"

namespace kartolo {

void TViewerSession::RepaintMap() const
{
    if (m_host) m_host->RepaintMap();
}

void TViewerSession::MapOpened(const TMapPages& pages)
{
    // The old map's references go before the new layers are taken and observers are told, so an
    // observer that reads the session during the Map notification finds no route of the previous
    // map.
    m_editedRoute = nullptr;
    m_selectedRoute = nullptr;
    m_draggedPoint = -1;
    m_routeStartNode = nullptr;
    m_routeEndNode = nullptr;
    TakePageLayers(pages.Count() > 0 ? pages.Page(0) : nullptr);
    Notify(TSessionChange::Map);
}

void TViewerSession::PageSelected(TMapPage* page)
{
    m_editedRoute = nullptr;
    m_routeStartNode = nullptr;
    m_routeEndNode = nullptr;
    TakePageLayers(page);
    Notify(TSessionChange::Page);
}

void TViewerSession::TakePageLayers(TMapPage* page)
{
    m_page = page;
    // The layers are held by counted references while m_page is a plain pointer. A layer removed
    // from the page therefore still exists when PageLayersChanged compares its address.
    m_routesLayer = Ref<TMapObjects>(page ? RoutesLayerOf(*page) : nullptr);
    m_mobilesLayer = Ref<TMapObjects>(page ? MobilesLayerOf(*page) : nullptr);
    m_routeInfoLevel = Ref<TMapComms>(page ? RoutesInfoLevelOf(*page) : nullptr);
}

void TViewerSession::PageLayersChanged()
{
    if (!m_page) return;
    bool changed = false;
    // Read before the routes layer is checked, because that step clears m_editedRoute and the end
    // of laying could no longer be told to observers.
    const bool laying = bool(m_editedRoute);
    if (m_routesLayer && m_page->IndexOfLayer(m_routesLayer.Get()) < 0) {
        m_routesLayer = nullptr;
        m_editedRoute = nullptr;
        m_selectedRoute = nullptr;
        m_draggedPoint = -1;
        changed = true;
    }
    // `changed` concerns the routes layer alone, so the loss of the mobile-objects layer sends no
    // notification.
    if (m_mobilesLayer && m_page->IndexOfLayer(m_mobilesLayer.Get()) < 0) m_mobilesLayer = nullptr;
    const TMapCommLevels* levels = m_page->CommLevels();
    // A page without levels counts as having lost the route information level; the null test must
    // come before IndexOf.
    if (m_routeInfoLevel && (!levels || levels->IndexOf(m_routeInfoLevel.Get()) < 0)) {
        m_routeInfoLevel = nullptr;
        m_routeStartNode = nullptr;
        m_routeEndNode = nullptr;
        Notify(TSessionChange::RouteSearch);
    }
    if (!changed) return;
    if (laying) Notify(TSessionChange::EditedRoute);
    Notify(TSessionChange::Routes);
}

void TViewerSession::SetEditedRoute(TMapObject* route)
{
    m_editedRoute = Ref<TMapObject>(route);
    Notify(TSessionChange::EditedRoute);
}

void TViewerSession::SetSelectedRoute(TMapObject* route)
{
    m_selectedRoute = Ref<TMapObject>(route);
    // The index belongs to the vertices of the previous selection and would point at an unrelated
    // vertex of the new route.
    m_draggedPoint = -1;
    Notify(TSessionChange::SelectedRoute);
}

void TViewerSession::SetDraggedPoint(int index) { m_draggedPoint = index; }

int TViewerSession::RoutesCount() const { return m_routesLayer ? m_routesLayer->Count() : 0; }

TMapObject* TViewerSession::AddRoute()
{
    if (!m_routesLayer) return nullptr;
    TMapObject* route = m_routesLayer->Item(m_routesLayer->Add(ObjectPolyline));
    Notify(TSessionChange::Routes);
    return route;
}

void TViewerSession::ForgetRoute(const TMapObject* route)
{
    // The drag ends even when another route is deleted: with route 3 selected and route 1 deleted,
    // route 3 stays selected but m_draggedPoint becomes -1.
    if (m_editedRoute.Get() == route) m_editedRoute = nullptr;
    if (m_selectedRoute.Get() == route) m_selectedRoute = nullptr;
    m_draggedPoint = -1;
}

void TViewerSession::DeleteRoute(int index)
{
    if (!m_routesLayer) return;
    TMapObject* route = m_routesLayer->Item(index);
    if (!route) return;
    // Must precede Delete: `route` is a plain pointer into the layer and may not outlive its
    // removal.
    ForgetRoute(route);
    m_routesLayer->Delete(index);
    Notify(TSessionChange::Routes);
}

void TViewerSession::DeleteAllRoutes()
{
    if (!m_routesLayer) return;
    // Runs from the end so that a removal does not shift the indices still to be visited: three
    // routes go as 2, 1, 0. Observers hear of it once, after the loop.
    for (int i = m_routesLayer->Count() - 1; i >= 0; --i) {
        ForgetRoute(m_routesLayer->Item(i));
        m_routesLayer->Delete(i);
    }
    Notify(TSessionChange::Routes);
}

void TViewerSession::RoutesChanged() { Notify(TSessionChange::Routes); }

void TViewerSession::SetRouteStartNode(TMapCommNode* node)
{
    m_routeStartNode = Ref<TMapCommNode>(node);
    Notify(TSessionChange::RouteSearch);
}

void TViewerSession::SetRouteEndNode(TMapCommNode* node)
{
    m_routeEndNode = Ref<TMapCommNode>(node);
    Notify(TSessionChange::RouteSearch);
}

void TViewerSession::ResetRouteSearch()
{
    m_routeStartNode = nullptr;
    m_routeEndNode = nullptr;
    Notify(TSessionChange::RouteSearch);
}

void TViewerSession::SetGPSPosition(const TGPSPosition& position)
{
    m_gpsPosition = position;
    m_hasGPSFix = true;
    Notify(TSessionChange::GPSPosition);
}

void TViewerSession::SetGPSPolling(bool running)
{
    // Setting the same value again is silent, so observers hear only real starts and stops.
    if (m_gpsPolling == running) return;
    m_gpsPolling = running;
    Notify(TSessionChange::GPSPolling);
}

void TViewerSession::FollowGPSPosition(bool follow)
{
    if (!m_host) return;
    TMapDocument* document = m_host->Document();
    TMapPage* page = document ? document->Pages()->CurrentPage() : nullptr;
    if (follow && page) {
        const TPoint point = page->GeoToLinearCoord(m_gpsPosition.Latitude, m_gpsPosition.Longitude);
        // An empty result leaves the view where it is. The repaint below stands outside the
        // condition, so the map is redrawn even when the view does not move.
        const std::optional<TPoint> origin =
            FollowViewOrigin(page->GetViewCoord(), point, m_host->MapWidth(), m_host->MapHeight(), page->Scale());
        if (origin) page->SetViewCoord(origin->X, origin->Y);
    }
    m_host->RepaintMap();
}

bool TViewerSession::RecordGPSPosition()
{
    if (!m_editedRoute || !m_page) return false;
    const TPoint point = m_page->GeoToLinearCoord(m_gpsPosition.Latitude, m_gpsPosition.Longitude);
    const int count = m_editedRoute->TopsCount();
    // Compared after conversion to map units, so a receiver standing still does not pile up
    // vertices. With the last vertex at (500, 700), a fix that converts to (500, 700) is refused
    // and one at (501, 700) is added.
    if (count > 0 && m_editedRoute->GetTopCoord(count - 1) == point) return false;
    m_editedRoute->AddTop(point.X, point.Y);
    Notify(TSessionChange::Routes);
    return true;
}

void TViewerSession::SetSettings(const ViewerSettings& settings)
{
    m_settings = settings;
    Notify(TSessionChange::Settings);
}

int TViewerSession::Subscribe(Observer observer)
{
    // Ids count up and are not reused after Unsubscribe, so an old id cannot remove a later
    // subscriber.
    const int id = m_nextObserverId++;
    m_observers.push_back({id, std::move(observer)});
    return id;
}

void TViewerSession::Unsubscribe(int id)
{
    std::erase_if(m_observers, [id](const Subscription& s) { return s.Id == id; });
}

void TViewerSession::Notify(TSessionChange change) const
{
    // By id, so an observer may unsubscribe itself or another (a window
    // closing while it is told) without a call reaching one that has gone.
    std::vector<int> ids;
    ids.reserve(m_observers.size());
    for (const Subscription& s : m_observers) ids.push_back(s.Id);
    for (int id : ids) {
        // Searched anew for each id, since the previous call may have changed m_observers and
        // invalidated its iterators. An observer added during the round is not in `ids` and hears
        // the next change first.
        auto it = std::find_if(m_observers.begin(), m_observers.end(), [id](const Subscription& s) { return s.Id == id; });
        if (it == m_observers.end()) continue;
        // Called through a copy: an observer that unsubscribes itself destroys the stored
        // function, which must not happen to the one that is running.
        Observer call = it->Call;
        call(change);
    }
}

}  // namespace kartolo
