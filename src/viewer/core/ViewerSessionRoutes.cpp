// The route operations of the viewer session: laying, the clicks on the map,
// route files and the routes a search finds.
#include "viewer/core/ViewerSession.h"

#include "base/Cp1251.h"
#include "model/MapPage.h"
#include "networks/MapCommTraces.h"
#include "networks/MapNodesList.h"
#include "viewer/core/RouteRecords.h"
#include "viewer/core/ViewerHost.h"
#include "viewer/core/ViewerLayers.h"

namespace kartolo {
namespace {

constexpr int MostSearchRoutes = 5;
constexpr int32_t SearchRouteColor = 0x00FF00;  // green
constexpr int32_t MetreDivisor = 100;

// The key is what sets a route laid by the user apart from other polylines in the layer; an object
// without parameters is simply not one.
bool IsUserRoute(const TMapObject& object)
{
    return object.Params() && object.Params()->GetText(MapObjectParam::Key) == UserRouteKey;
}

}  // namespace

TMapObject* TViewerSession::BeginRoute(const TRouteParams& params)
{
    if (!m_routesLayer) return nullptr;
    TMapObject* route = m_routesLayer->Item(m_routesLayer->Add(ObjectPolyline));
    params.ApplyTo(*route);
    // Set after ApplyTo, so the key stands whatever the parameters wrote to the object.
    route->Params()->SetText(MapObjectParam::Key, UserRouteKey);
    // Routes is told before SetEditedRoute sends EditedRoute, so observers know of the new route
    // by the time they hear that laying began.
    Notify(TSessionChange::Routes);
    SetEditedRoute(route);
    if (m_host) m_host->SetMapCursor(TMapCursorShape::HandPoint);
    return route;
}

void TViewerSession::CloseRoute()
{
    SetEditedRoute(nullptr);
    if (m_host) m_host->SetMapCursor(TMapCursorShape::Default);
}

void TViewerSession::DeleteLastTop()
{
    if (!m_editedRoute) return;
    m_editedRoute->DeleteTop(m_editedRoute->TopsCount() - 1);
    Notify(TSessionChange::Routes);
}

void TViewerSession::HideAllRoutes()
{
    if (!m_routesLayer) return;
    for (int i = 0; i < m_routesLayer->Count(); ++i) m_routesLayer->Item(i)->SetShown(false);
    Notify(TSessionChange::Routes);
}

void TViewerSession::ToggleRouteShown(int index)
{
    // A missing layer and an index without a route both end as null and are ignored.
    TMapObject* route = m_routesLayer ? m_routesLayer->Item(index) : nullptr;
    if (!route) return;
    route->SetShown(!route->Shown());
    Notify(TSessionChange::Routes);
}

TMapPress TViewerSession::MapLeftPressed(int32_t x, int32_t y)
{
    // The order is the rule: laying comes before dragging, and dragging before picking. While a
    // route is selected, a press does not reach PickRouteNode even if a picking flag is set.
    if (m_editedRoute) {
        if (m_gpsPolling) return TMapPress::RefusedWhilePolling;
        m_editedRoute->AddTop(x, y);
        Notify(TSessionChange::Routes);
        return TMapPress::VertexAdded;
    }
    if (m_selectedRoute) {
        // The result is DragChecked whether or not a vertex lies near; callers learn which from
        // DraggedPoint.
        m_draggedPoint = m_selectedRoute->TopNear(x, y);
        return TMapPress::DragChecked;
    }
    if (m_picksStart || m_picksEnd) return PickRouteNode(x, y);
    return TMapPress::Nothing;
}

TMapPress TViewerSession::PickRouteNode(int32_t x, int32_t y)
{
    // Returns before the flags are touched, so picking stays armed.
    if (!m_routeInfoLevel) return TMapPress::NoRouteInfo;
    TMapCommNode* node = m_routeInfoLevel->NearestNode(x, y);
    if (m_picksStart) {
        // Cleared before the setter, which notifies: observers then already read PicksRouteStart
        // as false. With both flags set, the first press picks the start and the second the end. A
        // null node uses up the flag too and leaves that end point empty.
        m_picksStart = false;
        SetRouteStartNode(node);
    } else {
        m_picksEnd = false;
        SetRouteEndNode(node);
    }
    return TMapPress::NodePicked;
}

void TViewerSession::SetRoutePicking(bool start, bool end)
{
    m_picksStart = start;
    m_picksEnd = end;
}

std::optional<int32_t> TViewerSession::ObjectClicked(TMapObject* object, bool left, bool right)
{
    // Any click drops the selection first, a right click or a click on nothing included, and the
    // notification at the end is sent in every case.
    m_selectedRoute = nullptr;
    m_draggedPoint = -1;
    std::optional<int32_t> metres;
    if (left && object) {
        // The routes of the object's own page, which is the current one.
        if (TMapObjects* routes = object->Page() ? RoutesLayerOf(*object->Page()) : nullptr)
            for (int i = 0; i < routes->Count(); ++i) routes->Item(i)->SetSelected(false);
        // Comes after the loop that unmarks the whole layer; the other way round the loop would
        // undo this mark. A left click on an object that is not a user's route thus leaves no
        // route marked.
        if (IsUserRoute(*object)) {
            m_selectedRoute = Ref<TMapObject>(object);
            object->SetSelected(true);
        }
    } else if (right && object && IsUserRoute(*object)) {
        metres = object->LengthInUnit(MetreDivisor);
    }
    Notify(TSessionChange::SelectedRoute);
    return metres;
}

std::vector<TRouteRecord> TViewerSession::RouteRecords() const
{
    if (!m_routesLayer || !m_page) return {};
    return RouteRecordsOf(*m_routesLayer, m_page->Geo());
}

void TViewerSession::ReplaceRoutes(const std::vector<TRouteRecord>& records)
{
    // Tested here as well as in AppendRoutes, because otherwise the old routes could be deleted
    // with nothing put in their place.
    if (!m_routesLayer || !m_page) return;
    DeleteAllRoutes();
    AppendRoutes(records);
}

void TViewerSession::AppendRoutes(const std::vector<TRouteRecord>& records)
{
    if (!m_routesLayer || !m_page) return;
    for (const TRouteRecord& record : records)
        FillRoute(*m_routesLayer->Item(m_routesLayer->Add(ObjectPolyline)), record, m_page->Geo());
    // Sent once after all records, not per route. ReplaceRoutes therefore causes two Routes
    // notifications: one for the emptied layer and one for the filled one.
    Notify(TSessionChange::Routes);
}

void TViewerSession::AddSearchRoutes(const TMapCommTraces& traces, int32_t width, bool clear)
{
    // An empty search returns before `clear` is looked at, so the existing routes survive it.
    if (!m_routesLayer || traces.Count() == 0) return;
    if (clear) DeleteAllRoutes();
    // Ends at the first incomplete route as well as at the limit: if the third of four is
    // incomplete, two routes are added.
    for (int k = 0; k < MostSearchRoutes && k < traces.Count() && traces.Route(k)->Complete(); ++k) {
        TMapObject* route = m_routesLayer->Item(m_routesLayer->Add(ObjectPolyline));
        // Only the low byte is kept: 3 stays 3, while 300 (0x12C) becomes 44 (0x2C).
        route->SetLineWidth(uint8_t(uint32_t(width) & 0xFF));
        route->SetColor(SearchRouteColor);
        route->Params()->SetText(MapObjectParam::Name, Cp1251::FromUtf8("Маршрут № ") + std::to_string(k + 1));
        std::vector<TPoint> tops;
        for (const TMapCommNode* node : traces.Route(k)->Nodes()) {
            TPoint at{node->X(), node->Y()};
            // Neighbouring nodes at the same place give one vertex: (1,1), (1,1), (2,5), (1,1)
            // becomes (1,1), (2,5), (1,1). The empty test must come first, as back() needs an
            // element.
            if (tops.empty() || tops.back() != at) tops.push_back(at);
        }
        route->SetTops(std::move(tops));
    }
    Notify(TSessionChange::Routes);
}

}  // namespace kartolo
