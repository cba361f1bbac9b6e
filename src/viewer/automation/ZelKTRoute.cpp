/*
 * Lets a client read and edit one route's points, colour and width, and find a place along it.
 * Edits check their input, change the route and then call Changed, which tells the session.
 * Geographic values are converted by the route's page, so without a page point edits are ignored.
 */
#include "viewer/automation/ZelKTRoute.h"

#include <cmath>

#include "base/SafeMath.h"
#include "model/MapPage.h"
#include "viewer/automation/AutomationGuard.h"
#include "viewer/automation/AutomationObject.h"
#include "viewer/automation/AutomationServer.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {

TZelKTRoute::TZelKTRoute(TAutomationObject& object, TMapObject& route)
    : QDBusAbstractAdaptor(&object), m_object(object), m_route(&route)
{
}

// The reference held here keeps a route usable after it has left its layer or another map has been
// opened. Changes to such a route are made, but the session is told only about routes in the layer
// it shows now.
void TZelKTRoute::Changed() const
{
    if (m_object.Server().Session().RoutesLayer() &&
        m_object.Server().Session().RoutesLayer()->IndexOf(m_route.Get()) >= 0)
        m_object.Server().Session().RoutesChanged();
}

void TZelKTRoute::SetColor(int color)
{
    Guarded(m_object, [&] {
        m_route->SetColor(color);
        Changed();
    });
}

void TZelKTRoute::SetLineWidth(int width)
{
    Guarded(m_object, [&] {
        // Widths of 1 and more are masked, not clamped: 300 gives 44, while 0 and -5 give 1.
        m_route->SetLineWidth(width < 1 ? uint8_t(1) : uint8_t(uint32_t(width) & 0xFFu));
        Changed();
    });
}

double TZelKTRoute::Length() const
{
    const TMapPage* page = m_route->Page();
    const double discret = page ? page->Discret() : 0;
    // The route's own length is in hundredths of a Discret unit: 5000 with a Discret of 2 gives
    // 5000 * 0.01 * 2 = 100 metres. Without a page the result is 0.
    return double(float(double(m_route->Length()) * 0.01 * discret));
}

void TZelKTRoute::_initialize_(int) {}

double TZelKTRoute::GetPoint(int Index, double Lat, double Lon, double& LonOut)
{
    LonOut = Lon;
    return Guarded(m_object, Lat, [&] {
        const TMapPage* page = m_route->Page();
        if (!page || Index < 0 || Index >= m_route->TopsCount()) return Lat;
        const TPoint top = m_route->GetTopCoord(Index);
        const TGeoPoint geo = page->LinearToGeoCoord(top.X, top.Y);
        LonOut = geo.Lon;
        return double(geo.Lat);
    });
}

void TZelKTRoute::SetPoint(int Index, double Lat, double Lon)
{
    Guarded(m_object, [&] {
        const TMapPage* page = m_route->Page();
        const std::optional<float> lat = ClientSingle(Lat), lon = ClientSingle(Lon);
        if (!page || !lat || !lon || Index < 0 || Index >= m_route->TopsCount()) return;
        const TPoint p = page->GeoToLinearCoord(*lat, *lon);
        m_route->SetTopCoord(Index, p.X, p.Y);
        Changed();
    });
}

void TZelKTRoute::Insert(int Index, double Lat, double Lon)
{
    Guarded(m_object, [&] {
        const TMapPage* page = m_route->Page();
        const std::optional<float> lat = ClientSingle(Lat), lon = ClientSingle(Lon);
        if (!page || !lat || !lon) return;
        const TPoint p = page->GeoToLinearCoord(*lat, *lon);
        // The index is left to InsertTop to judge; a negative result means no point was added, so
        // nothing is reported.
        if (m_route->InsertTop(Index, p.X, p.Y) >= 0) Changed();
    });
}

void TZelKTRoute::Delete(int Index)
{
    Guarded(m_object, [&] {
        if (Index < 0 || Index >= m_route->TopsCount()) return;
        m_route->DeleteTop(Index);
        Changed();
    });
}

double TZelKTRoute::GetPathCoord(double Length, double Lat, double Lon, double& LonOut)
{
    LonOut = Lon;
    return Guarded(m_object, Lat, [&] {
        const TMapPage* page = m_route->Page();
        const std::optional<float> length = ClientSingle(Length);
        // Discret is the divisor below, so 0 has to be turned away here along with a missing page
        // or an unusable length.
        if (!page || !length || page->Discret() == 0) return Lat;
        // The reverse of Length: with a Discret of 2, 100 metres become 5000, and 33.333 metres
        // become 1666.65, cut to 1666.
        const int32_t d = TruncToInt32(std::trunc(double(*length) / page->Discret() * 100));
        const TPoint p = m_route->PointAtDistance(d);
        const TGeoPoint geo = page->LinearToGeoCoord(p.X, p.Y);
        LonOut = geo.Lon;
        return double(geo.Lat);
    });
}

}  // namespace kartolo
