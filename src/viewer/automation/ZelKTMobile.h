#pragma once
// Kartolo.IZelKTMobile: a view on one mobile object.  Its place is its
// centre, in degrees as the routes have them.

#include <QDBusAbstractAdaptor>
#include <QString>

#include "base/RefCounted.h"
#include "model/MapObject.h"

namespace kartolo {

class TAutomationObject;

class TZelKTMobile : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Kartolo.IZelKTMobile")
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaptionText)

public:
    TZelKTMobile(TAutomationObject& object, TMapObject& mobile);

    // The top byte is the index of the symbol shown, 0xFF none.
    int Color() const { return m_mobile->Color(); }
    void SetColor(int color);
    QString Caption() const;
    void SetCaptionText(const QString& caption);

public slots:
    void _initialize_(int MapObject);
    double GetCoord(double Lat, double Lon, double& LonOut);
    void SetCoord(double Lat, double Lon);
    void SetCaption(const QString& Caption, int X, int Y, int Size, int Color);

private:
    TAutomationObject& m_object;
    Ref<TMapObject> m_mobile;
};

}  // namespace kartolo
