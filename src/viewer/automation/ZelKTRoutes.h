#pragma once
// Kartolo.IZelKTRoutes: a view on a routes layer.  It keeps the layer alive;
// after another map is opened it views a layer no longer shown.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QString>

#include "base/RefCounted.h"
#include "model/MapObjects.h"

namespace kartolo {

class TAutomationObject;
class TViewerSession;

class TZelKTRoutes : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Kartolo.IZelKTRoutes")
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(int ActiveRoute READ ActiveRoute WRITE SetActiveRoute)

public:
    TZelKTRoutes(TAutomationObject& object, TMapObjects& layer);

    int Count() const { return m_layer->Count(); }
    // The selected route's index, or -1.
    int ActiveRoute() const;
    // 0 to Count: Count selects no route (the empty last row of the route
    // table); other values are ignored.
    void SetActiveRoute(int index);

public slots:
    void _initialize_(int Layer);
    // "/" outside 0 .. Count - 1.
    QDBusObjectPath Items(int Index);
    // A polyline of width 1 named Name; it carries no route key, so clicks
    // on the map do not select it.  Ignored outside 0 .. Count.
    void Insert(int Index, const QString& Name);
    void Delete(int Index);

private:
    TViewerSession& Session() const;
    // Whether the layer is the one the viewer shows now.
    bool Current() const;

    TAutomationObject& m_object;
    Ref<TMapObjects> m_layer;
};

}  // namespace kartolo
