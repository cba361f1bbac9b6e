/*
 * Appends the viewer's two layers to each page and finds them again by position, counted from the
 * end. That works only while they stay the last two, so nothing may be appended to a page after
 * AddViewerLayers, and a second call would add another pair.
 */
#include "viewer/core/ViewerLayers.h"

#include "base/Cp1251.h"
#include "model/MapObjects.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"

namespace kartolo {
namespace {

void AddNamedLayer(TMapPage& page, const char* key, const char* utf8Name)
{
    TMapObjects* layer = page.Layer(page.AddLayer());
    if (!layer) return;
    layer->Params()->SetText(LayerParam::Key, key);
    layer->Params()->SetText(LayerParam::Name, Cp1251::FromUtf8(utf8Name));
}

}  // namespace

void AddViewerLayers(TMapPages& pages)
{
    for (int i = 0; i < pages.Count(); ++i) {
        TMapPage& page = *pages.Page(i);
        // The order matters: RoutesLayerOf takes the last layer but one, MobilesLayerOf the last.
        AddNamedLayer(page, RoutesLayerKey, "Маршруты");
        AddNamedLayer(page, MobilesLayerKey, "Мобильные объекты");
    }
}

void ApplyGridCoordMode(TMapPages& pages, int32_t mode)
{
    if (mode != 0 && mode != 1) return;
    for (int i = 0; i < pages.Count(); ++i) {
        TMapPage& page = *pages.Page(i);
        // The low byte says whether labels are shown; the kind is all above it.
        page.SetGridLabels((page.GridLabels() & 0xFF) | (mode << 8));
    }
}

TMapObjects* RoutesLayerOf(const TMapPage& page) { return page.Layer(page.LayerCount() - 2); }

TMapObjects* MobilesLayerOf(const TMapPage& page) { return page.Layer(page.LayerCount() - 1); }

TMapComms* RoutesInfoLevelOf(const TMapPage& page) { return page.CommLevels()->FindByKey(RoutesInfoLevelKey); }

}  // namespace kartolo
