#pragma once
// Kartolo.IZelKTRoute: a view on one route (a polyline).  Latitudes and
// longitudes are degrees in the map's convention (north and west negative),
// converted with the route's own page; they travel as doubles and are kept
// as single precision.  Getters with in/out values answer the values passed
// in when there is nothing to answer.

#include <QDBusAbstractAdaptor>

#include "base/RefCounted.h"
#include "model/MapObject.h"

namespace kartolo {

class TAutomationObject;

class TZelKTRoute : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Kartolo.IZelKTRoute")
    Q_PROPERTY(int PointsCount READ PointsCount)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int LineWidth READ LineWidth WRITE SetLineWidth)
    Q_PROPERTY(double Length READ Length)

public:
    TZelKTRoute(TAutomationObject& object, TMapObject& route);

    int PointsCount() const { return m_route->TopsCount(); }
    int Color() const { return m_route->Color(); }
    void SetColor(int color);
    int LineWidth() const { return m_route->LineWidth(); }
    // Below 1 gives 1; otherwise the low 8 bits.
    void SetLineWidth(int width);
    // Metres, as a single-precision value.
    double Length() const;

public slots:
    void _initialize_(int MapObject);
    double GetPoint(int Index, double Lat, double Lon, double& LonOut);
    void SetPoint(int Index, double Lat, double Lon);
    void Insert(int Index, double Lat, double Lon);
    void Delete(int Index);
    // The point Length metres along the route.
    double GetPathCoord(double Length, double Lat, double Lon, double& LonOut);

private:
    void Changed() const;

    TAutomationObject& m_object;
    Ref<TMapObject> m_route;
};

}  // namespace kartolo
