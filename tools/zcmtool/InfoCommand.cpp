/*
 * Prints a short plain-text summary of a map: the document, then its pages with their layers, then
 * the counts of its scripts. Info stops with the loader's result before printing anything if
 * loading failed, and otherwise hands each layer to PrintLayer. Names are converted from CP1251 to
 * UTF-8 on the way out.
 */
#include <array>
#include <ostream>

#include "Commands.h"
#include "JsonDump.h"
#include "MapLoading.h"
#include "base/Cp1251.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"
#include "script/MapScriptData.h"

namespace kartolo::zcmtool {
namespace {

// Indexed by the object type, 0 to 3, so the order must follow the type values and the length must
// match `counts` in PrintLayer.
const char* const kTypeNames[] = {"bitmaps", "polylines", "symbol refs", "symbol lists"};

void PrintLayer(std::ostream& out, const TMapObjects& layer, int index)
{
    std::array<int, 4> counts{};
    for (int i = 0; i < layer.Count(); ++i) {
        int32_t type = layer.Item(i)->Type();
        // An object of another type is left out of the counts by kind but stays in the total, so
        // the kinds can add up to less than the total.
        if (type >= 0 && type < 4) ++counts[size_t(type)];
    }
    out << "    layer " << index << " \"" << Cp1251::ToUtf8(layer.Params()->GetText(1)) << "\""
        << (layer.Visible() ? "" : " (hidden)") << ": " << layer.Count() << " objects";
    // Kinds that do not occur are not mentioned: counts of 0, 3, 0 and 1 print as "4 objects, 3
    // polylines, 1 symbol lists".
    for (int t = 0; t < 4; ++t)
        if (counts[size_t(t)]) out << ", " << counts[size_t(t)] << ' ' << kTypeNames[t];
    out << '\n';
}

}  // namespace

int Info(const std::string& mapPath, std::ostream& out)
{
    LoadedMap map = LoadMap(mapPath);
    if (map.result != 0) return map.result;
    // A reference into `map`, which must stay alive until the printing is done.
    const TMapDocument& doc = *map.document;
    out << "version " << doc.Version() << '\n';
    out << "map name \"" << Cp1251::ToUtf8(doc.Params()->GetText(DocumentParam::MapName)) << "\", author \""
        << Cp1251::ToUtf8(doc.Params()->GetText(DocumentParam::Autor)) << "\"\n";
    out << "library: " << doc.MapMarks()->Count() << " objects; network symbols: " << doc.CommMarks()->Count()
        << "; document network levels: " << doc.CommLevels()->Count() << '\n';
    const TMapPages& pages = *doc.Pages();
    out << pages.Count() << " page(s)\n";
    for (int p = 0; p < pages.Count(); ++p) {
        const TMapPage& page = *pages.Page(p);
        out << "  page " << p << " \"" << Cp1251::ToUtf8(page.Params()->GetText(PageParam::PageName))
            << "\": Discret " << page.Discret() << ", reference " << page.Lat0() << "/" << page.Lon0() << ", "
            << page.LayerCount() << " layer(s), " << page.CommLevels()->Count() << " network level(s)\n";
        for (int l = 0; l < page.LayerCount(); ++l) PrintLayer(out, *page.Layer(l), l);
    }
    const TMapScriptData& script = doc.ScriptData();
    out << "script data: " << script.Menus()->Count() << " menu(s), " << script.Functions().Count()
        << " function(s), " << script.Forms()->Count() << " form(s)\n";
    // The exit status comes from the map even after a full summary, rather than being fixed at 0.
    return map.Status();
}

}  // namespace kartolo::zcmtool
