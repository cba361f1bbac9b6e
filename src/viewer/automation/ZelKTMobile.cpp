/*
 * Lets a client read and change one mobile object's colour, caption and place. Coordinates pass
 * through the page the object lies on: GetCoord turns the centre of the box into degrees, and
 * SetCoord turns degrees into a centre and moves the box there.
 */
#include "viewer/automation/ZelKTMobile.h"

#include "model/MapPage.h"
#include "viewer/automation/AutomationGuard.h"
#include "viewer/automation/AutomationObject.h"
#include "viewer/automation/MobilePlace.h"

namespace kartolo {

namespace {
// Caption and SetCaptionText must share this index, or a client would not read back the text it
// set.
constexpr int32_t CaptionParam = 2;
}

TZelKTMobile::TZelKTMobile(TAutomationObject& object, TMapObject& mobile)
    : QDBusAbstractAdaptor(&object), m_object(object), m_mobile(&mobile)
{
}

void TZelKTMobile::SetColor(int color)
{
    Guarded(m_object, [&] { m_mobile->SetColor(color); });
}

QString TZelKTMobile::Caption() const
{
    return m_mobile->Params() ? MapText(m_mobile->Params()->GetText(CaptionParam)) : QString();
}

void TZelKTMobile::SetCaptionText(const QString& caption)
{
    Guarded(m_object, [&] {
        if (m_mobile->Params()) m_mobile->Params()->SetText(CaptionParam, ClientText(caption));
    });
}

void TZelKTMobile::_initialize_(int) {}

double TZelKTMobile::GetCoord(double Lat, double Lon, double& LonOut)
{
    // Set before anything can return early, so that without a page the client gets both of its own
    // values back.
    LonOut = Lon;
    return Guarded(m_object, Lat, [&] {
        const TMapPage* page = m_mobile->Page();
        if (!page) return Lat;
        const TPoint centre = MobileCentre(*m_mobile);
        const TGeoPoint geo = page->LinearToGeoCoord(centre.X, centre.Y);
        LonOut = geo.Lon;
        return double(geo.Lat);
    });
}

void TZelKTMobile::SetCoord(double Lat, double Lon)
{
    Guarded(m_object, [&] {
        const TMapPage* page = m_mobile->Page();
        const std::optional<float> lat = ClientSingle(Lat), lon = ClientSingle(Lon);
        // Both coordinates are tested before the move, so one bad value leaves the object where it
        // was.
        if (!page || !lat || !lon) return;
        PlaceMobile(*m_mobile, page->GeoToLinearCoord(*lat, *lon));
    });
}

void TZelKTMobile::SetCaption(const QString& Caption, int X, int Y, int Size, int Color)
{
    Guarded(m_object, [&] {
        SetCaptionText(Caption);
        m_mobile->SetCaptionX(X);
        m_mobile->SetCaptionY(Y);
        m_mobile->SetCaptionSize(Size);
        m_mobile->SetCaptionColor(Color);
    });
}

}  // namespace kartolo
