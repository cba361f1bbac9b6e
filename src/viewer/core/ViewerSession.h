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
#include <optional>
#include <string>
#include <vector>

#include "base/RefCounted.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapCommNode.h"
#include "networks/MapComms.h"
#include "viewer/core/MapOverlay.h"
#include "viewer/core/RouteFile.h"
#include "viewer/core/RouteParams.h"
#include "viewer/core/ViewerSettings.h"

namespace kartolo {

class TMapCommTraces;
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

// What a press of the left button on the map did, first matching case only.
enum class TMapPress {
    Nothing,
    VertexAdded,          // to the route being laid
    RefusedWhilePolling,  // the GPS records the route being laid
    DragChecked,          // the selected route's vertex under the press (if any) is dragged
    NodePicked,           // a route search end point was picked (or no node was near)
    NoRouteInfo,          // picking, but the page has no route information level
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
    void PageSelected(TMapPage* page);
    // The page's layers or levels changed (the layers window deletes them
    // too): a routes layer, mobile-objects layer or route information level
    // that has left the page is let go with the route state it held, so
    // nothing is laid into a layer that is no longer drawn.
    void PageLayersChanged();
    const TMapPage* Page() const { return m_page; }
    // The same page, for the operations that change it (a route search).
    TMapPage* CurrentPage() const { return m_page; }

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

    // Laying: a new route at the end of the routes layer with these
    // parameters and the key of a user's route becomes the route being laid;
    // the map shows the hand cursor.  None without a routes layer.
    TMapObject* BeginRoute(const TRouteParams& params);
    // Laying ends; the map shows the default cursor.
    void CloseRoute();
    // The last vertex of the route being laid goes.
    void DeleteLastTop();
    void HideAllRoutes();
    void ToggleRouteShown(int index);

    // The left button went down on the map at (x, y) in map units.
    TMapPress MapLeftPressed(int32_t x, int32_t y);
    // A click on a map object (or none): the selection follows it.  Returns
    // the length in metres to show for a right click on a user's route.
    std::optional<int32_t> ObjectClicked(TMapObject* object, bool left, bool right);

    // Route files: every polyline of the routes layer with its vertices in
    // degrees of the current page, and back.  Replacing deletes every route
    // (by the rule of DeleteRoute) first; both do nothing without a routes
    // layer.
    std::vector<TRouteRecord> RouteRecords() const;
    void ReplaceRoutes(const std::vector<TRouteRecord>& records);
    void AppendRoutes(const std::vector<TRouteRecord>& records);
    // The complete routes of a search (at most five), green, named
    // "Маршрут № k", without an "ObjectKey" so that clicks pass them by;
    // the other routes go first when `clear` is set.  Nothing when the
    // search holds no route at all.
    void AddSearchRoutes(const TMapCommTraces& traces, int32_t width, bool clear);

    TMapCommNode* RouteStartNode() const { return m_routeStartNode.Get(); }
    TMapCommNode* RouteEndNode() const { return m_routeEndNode.Get(); }
    void SetRouteStartNode(TMapCommNode* node);
    void SetRouteEndNode(TMapCommNode* node);
    void ResetRouteSearch();
    // Which end points a press on the map picks: the route window sets this
    // while its search page is on top with a point button down.  Picking one
    // clears its flag (the start first).
    bool PicksRouteStart() const { return m_picksStart; }
    bool PicksRouteEnd() const { return m_picksEnd; }
    void SetRoutePicking(bool start, bool end);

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
    void TakePageLayers(TMapPage* page);
    // The rule every deletion of a route keeps.
    void ForgetRoute(const TMapObject* route);
    void Notify(TSessionChange change) const;
    TMapPress PickRouteNode(int32_t x, int32_t y);

    TViewerHost* m_host = nullptr;
    TMapPage* m_page = nullptr;
    Ref<TMapObjects> m_routesLayer;
    Ref<TMapObjects> m_mobilesLayer;
    Ref<TMapComms> m_routeInfoLevel;
    Ref<TMapObject> m_editedRoute;
    Ref<TMapObject> m_selectedRoute;
    int m_draggedPoint = -1;
    Ref<TMapCommNode> m_routeStartNode;
    Ref<TMapCommNode> m_routeEndNode;
    bool m_picksStart = false;
    bool m_picksEnd = false;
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
