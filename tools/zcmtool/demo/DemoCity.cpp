/*
 * Assembles the whole demo document: parameters, symbol libraries, network levels, two pages and
 * script data. One random generator, started from a fixed seed, is passed through the steps that
 * need it, so their order affects the result. The centre's layers are filled before its networks,
 * which need the buildings found there. Identifiers are assigned last, when the content is
 * complete.
 */
#include "demo/DemoCity.h"

#include "demo/DemoBuild.h"
#include "demo/DemoCentre.h"
#include "demo/DemoParts.h"
#include "demo/DemoPlan.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSymbols.h"
#include "model/MapPage.h"
#include "model/MapPages.h"

namespace kartolo::demo {
namespace {

constexpr uint64_t DemoSeed = 0x5E3EB9A4C51D0001ull;

// Page 2: five metres per map unit on the same Earth, referenced to 56° N, 38° E.
constexpr int32_t OutskirtsDiscret = 500;
// The radius is in map units: 1274206 units of 5 m make 6371030 m, about the Earth's mean radius.
constexpr int32_t OutskirtsRadius = 1274206;

}  // namespace

void FillDocumentParams(TMapDocument& document, std::string_view mapName, int32_t scale)
{
    TObjectParam& params = *document.Params();
    params.SetText(DocumentParam::MapName, Text(mapName));
    params.SetText(DocumentParam::Autor, Text("Kartolo, генератор демонстрационных карт"));
    params.SetInt(DocumentParam::Scale, scale);
    // Plain ASCII is the same in Windows-1251, so this text needs no conversion.
    params.SetText(DocumentParam::DocType, "CityMap");
}

TMapPage& NewPage(TMapDocument& document, int32_t radius, int32_t discret, int32_t lat0, int32_t lon0,
                  std::string_view key, std::string_view name)
{
    // Pages are appended, so the order of calls gives the page indices.
    TMapPages& pages = *document.Pages();
    TMapPage& page = *pages.Page(pages.Add(radius, discret));
    page.SetGeoReference(lat0, lon0);
    page.Params()->SetText(PageParam::PageKey, Text(key));
    page.Params()->SetText(PageParam::PageName, Text(name));
    return page;
}

Ref<TMapDocument> MakeDemoCity()
{
    TDemoRandom random(DemoSeed);
    auto document = MakeRef<TMapDocument>();
    FillDocumentParams(*document, "Серебрянск — демонстрационная карта", 2000);
    FillLibrary(*document->MapMarks());
    FillCommMarks(*document->CommMarks());
    FillTemplateLevels(*document->CommLevels());

    TMapPage& centre = NewPage(*document, CentreRadius, CentreDiscret, CentreLat0, CentreLon0, "CENTER", "Центр");
    const TCentreMap map = FillCentreLayers(centre, random);
    FillCentreNetworks(centre, map);

    // Same latitude as the centre, with the reference longitude one degree further east.
    TMapPage& outskirts = NewPage(*document, OutskirtsRadius, OutskirtsDiscret, CentreLat0, CentreLon0 + 1,
                                  "OUTSKIRTS", "Окрестности");
    FillOutskirts(outskirts);

    FillScriptData(document->ScriptData());
    // Page 0 is the centre, which was added first.
    document->Pages()->SetCurrentPage(0);
    AssignGuids(*document, random);
    return document;
}

TPoint DemoRouteFrom() { return RouteFrom; }
TPoint DemoRouteTo() { return RouteTo; }

}  // namespace kartolo::demo
