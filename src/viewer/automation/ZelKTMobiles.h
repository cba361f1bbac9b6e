#pragma once
// Kartolo.IZelKTMobiles: a view on the mobile-objects layer, whose objects
// are symbols of the map's symbol library placed at geographic coordinates.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

#include "base/RefCounted.h"
#include "model/MapObjects.h"

namespace kartolo {

class TAutomationObject;

class TZelKTMobiles : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Kartolo.IZelKTMobiles")
    Q_PROPERTY(int Count READ Count)

public:
    TZelKTMobiles(TAutomationObject& object, TMapObjects& layer);

    int Count() const { return m_layer->Count(); }

public slots:
    void _initialize_(int Layer);
    // "/" outside 0 .. Count - 1.
    QDBusObjectPath Items(int Index);
    // A symbol reference named Name centred at (Lat, Lon).  Picture chooses
    // the library symbol: a string by its name (no match gives the first),
    // a 32-bit integer by its index, anything else the first.  Ignored
    // outside 0 .. Count and for coordinates no map point has.
    void Insert(int Index, double Lat, double Lon, const QDBusVariant& Picture, const QString& Name);
    void Delete(int Index);

private:
    TAutomationObject& m_object;
    Ref<TMapObjects> m_layer;
};

}  // namespace kartolo
