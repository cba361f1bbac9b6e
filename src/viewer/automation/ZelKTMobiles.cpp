/*
 * Gives clients the mobile-objects layer as an indexed collection. Items publishes a new bus
 * object for one mobile, with a reference held by the caller; Insert builds a symbol reference in
 * steps: name, symbol, then place.
 */
#include "viewer/automation/ZelKTMobiles.h"

#include <QDBusMessage>

#include "model/MapObject.h"
#include "model/MapPage.h"
#include "viewer/automation/AutomationGuard.h"
#include "viewer/automation/AutomationIds.h"
#include "viewer/automation/AutomationObject.h"
#include "viewer/automation/AutomationServer.h"
#include "viewer/automation/MobilePlace.h"
#include "viewer/automation/ZelKTMobile.h"

namespace kartolo {

namespace {

constexpr int32_t ObjectNameParam = 1;

// The library symbol a picture names: by name, the first one carrying it
// exactly; by number, that index; otherwise the first.
int32_t PictureIndex(const QVariant& picture, const TMapObjects* library)
{
    // Only a 32-bit integer counts as an index; an integer of another width falls through to the
    // next test and gives 0.
    if (picture.typeId() == QMetaType::Int) return picture.toInt();
    if (picture.typeId() != QMetaType::QString || !library) return 0;
    const std::string name = ClientText(picture.toString());
    for (int i = 0; i < library->Count(); ++i) {
        const TMapObject* symbol = library->Item(i);
        // The search stops at the first exact match: if symbols 3 and 7 carry the same name, the
        // result is 3.
        if (symbol && symbol->Params() && symbol->Params()->GetText(ObjectNameParam) == name) return i;
    }
    return 0;
}

}  // namespace

TZelKTMobiles::TZelKTMobiles(TAutomationObject& object, TMapObjects& layer)
    : QDBusAbstractAdaptor(&object), m_object(object), m_layer(&layer)
{
}

void TZelKTMobiles::_initialize_(int) {}

QDBusObjectPath TZelKTMobiles::Items(int Index)
{
    return Guarded(m_object, QDBusObjectPath("/"), [&] {
        TMapObject* mobile = m_layer->Item(Index);
        if (!mobile) return QDBusObjectPath("/");
        return m_object.Server().Publish("Mobile", IidIZelKTMobile, m_object.message().service(),
                                         [&](TAutomationObject& object) { new TZelKTMobile(object, *mobile); });
    });
}

void TZelKTMobiles::Insert(int Index, double Lat, double Lon, const QDBusVariant& Picture, const QString& Name)
{
    Guarded(m_object, [&] {
        const std::optional<float> lat = ClientSingle(Lat), lon = ClientSingle(Lon);
        // All input is tested before the layer is touched. Index may equal Count, which appends:
        // with 3 objects, 0 to 3 are accepted.
        if (!lat || !lon || Index < 0 || Index > m_layer->Count()) return;
        m_layer->Insert(Index, ObjectSymbolRef);
        TMapObject* mobile = m_layer->Item(Index);
        if (!mobile) return;
        if (mobile->Params()) mobile->Params()->SetText(ObjectNameParam, ClientText(Name));
        const TMapPage* page = mobile->Page();
        const TPoint centre = page ? page->GeoToLinearCoord(*lat, *lon) : TPoint{};
        mobile->SetMarkIndex(0);
        mobile->SetMarkIndex(PictureIndex(Picture.variant(), mobile->Library()));
        // PlaceMobile takes off half the object's width and height, so it runs after the symbol is
        // set and works with the box as it then stands.
        PlaceMobile(*mobile, centre);
    });
}

void TZelKTMobiles::Delete(int Index)
{
    Guarded(m_object, [&] { m_layer->Delete(Index); });
}

}  // namespace kartolo
