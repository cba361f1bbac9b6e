#pragma once
// The parts a generated map is assembled from, besides page 1 (DemoCentre.h).

#include <cstdint>
#include <string_view>

namespace kartolo {
class TMapDocument;
class TMapFunctions;
class TMapPage;
class TMapScriptData;
}  // namespace kartolo

namespace kartolo::demo {

class TDemoRandom;

// "Map name", "Autor", "Scale" and "DocType"; "GUID" comes last, from the seed.
void FillDocumentParams(TMapDocument& document, std::string_view mapName, int32_t scale);
// A page with its geographic reference, key and name, appended and current.
TMapPage& NewPage(TMapDocument& document, int32_t radius, int32_t discret, int32_t lat0, int32_t lon0,
                  std::string_view key, std::string_view name);
void FillScriptData(TMapScriptData& script);
// The map's JavaScript functions (DemoFunctions.cpp).
void FillFunctions(TMapFunctions& functions);
// Page 2 of the demo, "Окрестности": five metres per map unit, no networks.
void FillOutskirts(TMapPage& page);

}  // namespace kartolo::demo
