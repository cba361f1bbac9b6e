/*
 * Gives clients a routes layer as an indexed collection, with the selected route as a property.
 * The layer is fixed when the adaptor is made, while the session may move on to another, so
 * members that touch the selection or notify the session ask Current first.
 */
#include "viewer/automation/ZelKTRoutes.h"

#include <QDBusMessage>

#include "model/MapObject.h"
#include "viewer/automation/AutomationGuard.h"
#include "viewer/automation/AutomationIds.h"
#include "viewer/automation/AutomationObject.h"
#include "viewer/automation/AutomationServer.h"
#include "viewer/automation/ZelKTRoute.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {

namespace {
constexpr int32_t ObjectNameParam = 1;
}

TZelKTRoutes::TZelKTRoutes(TAutomationObject& object, TMapObjects& layer)
    : QDBusAbstractAdaptor(&object), m_object(object), m_layer(&layer)
{
}

TViewerSession& TZelKTRoutes::Session() const { return m_object.Server().Session(); }

bool TZelKTRoutes::Current() const { return Session().RoutesLayer() == m_layer.Get(); }

int TZelKTRoutes::ActiveRoute() const
{
    // The selection belongs to the layer shown now; for another layer, as with no selection, the
    // answer is -1.
    if (!Current() || !Session().SelectedRoute()) return -1;
    return m_layer->IndexOf(Session().SelectedRoute());
}

void TZelKTRoutes::SetActiveRoute(int index)
{
    Guarded(m_object, [&] {
        // Count itself is let through: with 3 routes, 0 to 2 select one and 3 clears the
        // selection.
        if (!Current() || index < 0 || index > m_layer->Count()) return;
        Session().SetSelectedRoute(m_layer->Item(index));
        Session().RepaintMap();
    });
}

void TZelKTRoutes::_initialize_(int) {}

QDBusObjectPath TZelKTRoutes::Items(int Index)
{
    return Guarded(m_object, QDBusObjectPath("/"), [&] {
        TMapObject* route = m_layer->Item(Index);
        if (!route) return QDBusObjectPath("/");
        return m_object.Server().Publish("Route", IidIZelKTRoute, m_object.message().service(),
                                         [&](TAutomationObject& object) { new TZelKTRoute(object, *route); });
    });
}

void TZelKTRoutes::Insert(int Index, const QString& Name)
{
    Guarded(m_object, [&] {
        if (Index < 0 || Index > m_layer->Count()) return;
        m_layer->Insert(Index, ObjectPolyline);
        TMapObject* route = m_layer->Item(Index);
        if (!route) return;
        route->SetLineWidth(1);
        if (route->Params()) route->Params()->SetText(ObjectNameParam, ClientText(Name));
        if (Current()) Session().RoutesChanged();
    });
}

void TZelKTRoutes::Delete(int Index)
{
    Guarded(m_object, [&] {
        // The session holds the selected route, so a deletion from the shown layer goes through
        // it. A layer no longer shown is outside its care and is changed directly.
        if (Current())
            Session().DeleteRoute(Index);
        else
            m_layer->Delete(Index);
    });
}

}  // namespace kartolo
