#pragma once
// The viewer's working state, shared by the main window, the route window,
// the GPS form, printing, the settings dialog and the automation server: the
// current page's routes, mobile-objects and route information layers, the
// route being laid, the selected route and its dragged vertex, the route
// search's end points, the last GPS fix and whether polling runs, and the
// settings record.  The windows hold a reference to the session, never to
// each other; they change the state through its operations, which keep its
// rules, and hear of every change through Subscribe.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/RefCounted.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapCommNode.h"
#include "networks/MapComms.h"
#include "viewer/core/MapOverlay.h"
#include "viewer/core/ViewerSettings.h"

namespace kartolo {

class TMapPage;
class TMapPages;
class TViewerHost;

// What changed; observers get one of these per notification.
enum class TSessionChange {
    Map,            // another map was opened: every layer and route reference is new
    Page,           // another page became current
    Routes,         // routes were added, deleted or changed
    EditedRoute,    // laying began or ended
    SelectedRoute,  // the selected route (or its dragged vertex) changed
    RouteSearch,    // an end point of the route search changed
    GPSPosition,    // a new fix arrived
    GPSPolling,     // polling started or stopped
    Settings,       // the settings record changed
};

class TViewerSession {
public:
    using Observer = std::function<void(TSessionChange)>;

    TViewerSession() = default;
    TViewerSession(const TViewerSession&) = delete;
    TViewerSession& operator=(const TViewerSession&) = delete;

    // The main window, or none while there is no window.
    TViewerHost* Host() const { return m_host; }
    void SetHost(TViewerHost* host) { m_host = host; }
    // Repaints the map when there is a host.
    void RepaintMap() const;

    // A map was opened: the route state is cleared and page 0's layers are
    // taken (none when the map has no pages).
    void MapOpened(const TMapPages& pages);
    // The page became current: laying ends, the route search's end points
    // are cleared and the page's layers are taken.
    void PageSelected(const TMapPage* page);
    const TMapPage* Page() const { return m_page; }

    TMapObjects* RoutesLayer() const { return m_routesLayer.Get(); }
    TMapObjects* MobilesLayer() const { return m_mobilesLayer.Get(); }
    TMapComms* RouteInfoLevel() const { return m_routeInfoLevel.Get(); }

    // Laying: the route that clicks and GPS fixes add vertices to.
    TMapObject* EditedRoute() const { return m_editedRoute.Get(); }
    void SetEditedRoute(TMapObject* route);
    TMapObject* SelectedRoute() const { return m_selectedRoute.Get(); }
    void SetSelectedRoute(TMapObject* route);
    // The vertex of the selected route being dragged, or -1.
    int DraggedPoint() const { return m_draggedPoint; }
    void SetDraggedPoint(int index);

    int RoutesCount() const;
    // A new polyline object at the end of the routes layer, or none without one.
    TMapObject* AddRoute();
    // Deletes the route at this index of the routes layer (ignored outside
    // the range); the route being laid and the selected route are cleared
    // when they were it, and the drag ends.
    void DeleteRoute(int index);
    // Deletes every route by the same rule.
    void DeleteAllRoutes();
    // Tells observers that routes changed in a way only the caller knows of
    // (a colour, a vertex, a shown flag).
    void RoutesChanged();

    TMapCommNode* RouteStartNode() const { return m_routeStartNode.Get(); }
    TMapCommNode* RouteEndNode() const { return m_routeEndNode.Get(); }
    void SetRouteStartNode(TMapCommNode* node);
    void SetRouteEndNode(TMapCommNode* node);
    void ResetRouteSearch();

    // The last fix; HasGPSFix is false until a valid fix has arrived in this
    // run of the program, so no marker is drawn at latitude 0, longitude 0.
    const TGPSPosition& GPSPosition() const { return m_gpsPosition; }
    bool HasGPSFix() const { return m_hasGPSFix; }
    void SetGPSPosition(const TGPSPosition& position);
    bool GPSPolling() const { return m_gpsPolling; }
    void SetGPSPolling(bool running);
    // After a fix: with `follow`, the view of the current page is centred on
    // the position when it nears an edge; the map is repainted either way.
    void FollowGPSPosition(bool follow);
    // Adds the position to the route being laid unless it is the route's
    // last vertex already; true when it was added.
    bool RecordGPSPosition();

    ViewerSettings& Settings() { return m_settings; }
    const ViewerSettings& Settings() const { return m_settings; }
    const std::string& SettingsPath() const { return m_settingsPath; }
    void SetSettingsPath(std::string path) { m_settingsPath = std::move(path); }
    void SetSettings(const ViewerSettings& settings);

    // Observers are called in the order they subscribed; the id unsubscribes.
    int Subscribe(Observer observer);
    void Unsubscribe(int id);

private:
    void TakePageLayers(const TMapPage* page);
    // The rule every deletion of a route keeps.
    void ForgetRoute(const TMapObject* route);
    void Notify(TSessionChange change) const;

    TViewerHost* m_host = nullptr;
    const TMapPage* m_page = nullptr;
    Ref<TMapObjects> m_routesLayer;
    Ref<TMapObjects> m_mobilesLayer;
    Ref<TMapComms> m_routeInfoLevel;
    Ref<TMapObject> m_editedRoute;
    Ref<TMapObject> m_selectedRoute;
    int m_draggedPoint = -1;
    Ref<TMapCommNode> m_routeStartNode;
    Ref<TMapCommNode> m_routeEndNode;
    TGPSPosition m_gpsPosition;
    bool m_hasGPSFix = false;
    bool m_gpsPolling = false;
    ViewerSettings m_settings;
    std::string m_settingsPath;
    struct Subscription {
        int Id;
        Observer Call;
    };
    std::vector<Subscription> m_observers;
    int m_nextObserverId = 1;
};

}  // namespace kartolo
