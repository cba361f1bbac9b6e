// Page 1 of the demo city: the ground, the river, the parks, the streets and
// the railway here; houses, street furniture and labels in files of their own.

#include "demo/DemoCentre.h"

#include "demo/DemoBuild.h"
#include "demo/DemoPalette.h"
#include "demo/DemoPlan.h"
#include "demo/DemoSymbols.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/Param.h"

namespace kartolo::demo {
namespace {

using namespace Palette;

// Captions are placed relative to the object's box.
TPoint CaptionOffset(const TMapObject& object, TPoint local)
{
    // The object needs its tops before this call, because its position is subtracted: a point at
    // map x 150 on an object at 110 gives 40.
    const TPoint at = P(local.X, local.Y);
    return {at.X - object.X(), at.Y - object.Y()};
}

void AddGround(TMapObjects& layer)
{
    TMapObject& ground = AddRectangle(layer, {P(0, 0).X, P(0, 0).Y, CentreWidth, CentreHeight}, Land);
    SetNames(ground, "Территория района");
    SetKey(ground, "GROUND");
}

void AddWater(TMapObjects& layer)
{
    // The north bank runs from west to east and the south bank back again, so the outline does not
    // cross itself.
    const std::vector<TPoint> river = P(std::vector<TPoint>{{0, 960},
                                                            {200, 950},
                                                            {600, 972},
                                                            {1000, 947},
                                                            {1600, 967},
                                                            {1600, 1110},
                                                            {1000, 1085},
                                                            {600, 1125},
                                                            {200, 1095},
                                                            {0, 1105}});
    TMapObject& area = AddArea(layer, river, Water);
    SetNames(area, "р. Серебрянка");
    SetKey(area, "RIVER");
}

void AddParks(TMapObjects& layer)
{
    // Two tops, (635,470) and (621,484), cut off the north-west corner.
    const std::vector<TPoint> park =
        P(std::vector<TPoint>{{635, 470}, {983, 470}, {983, 733}, {621, 733}, {621, 484}});
    TMapObject& victory = AddArea(layer, park, Park, LibraryMark::Dots, ParkDots);
    SetNames(victory, "Парк Победы", {}, "пр. Мира");
    SetKey(victory, "PARK-1");

    // The path and the pond follow the park on the same layer, so that they are drawn over its
    // fill.
    const std::vector<TPoint> alley = P(std::vector<TPoint>{{625, 490}, {740, 560}, {900, 560}, {975, 720}});
    TMapObject& path = AddLine(layer, alley, 3, Sand);
    SetNames(path, "Центральная аллея", {}, "Парк Победы");

    const std::vector<TPoint> pond =
        P(std::vector<TPoint>{{760, 610}, {830, 600}, {860, 630}, {840, 670}, {780, 675}, {750, 645}});
    TMapObject& water = AddArea(layer, pond, Water);
    SetNames(water, "Пруд", {}, "Парк Победы");

    const std::vector<TPoint> square = P(std::vector<TPoint>{{1017, 767}, {1285, 767}, {1285, 905}, {1017, 910}});
    TMapObject& chekhov = AddArea(layer, square, Grass, LibraryMark::Hatching, 0x70A878);
    SetNames(chekhov, "Сквер Чехова", {}, "ул. Чехова");
    SetKey(chekhov, "PARK-2");
}

void AddStreets(TMapObjects& layer)
{
    // The layer's first user parameter gets the first user id.
    constexpr int32_t widthId = 100000;
    // Has to precede the streets, which store their width under this id.
    layer.AddUserParam(Text("Ширина, м"), ParamDecimal);

    // The bridge lies under the avenue, so it goes first.
    const TPoint bridgeTops[] = {P(600, 958), P(600, 1125)};
    // At x = 600 the river's banks are at y 972 and 1125, so the bridge starts 14 units before the
    // water and ends on the south bank.
    TMapObject& bridge = AddLine(layer, bridgeTops, 26, 0x909090);
    SetNames(bridge, "Речной мост", {}, "пр. Мира");
    SetKey(bridge, "BRIDGE-1");

    for (const TStreetPlan& plan : CentreStreets()) {
        TMapObject& street = AddLine(layer, P(plan.Tops), plan.Width, plan.Color);
        SetNames(street, plan.Name, plan.Name, plan.District);
        SetKey(street, plan.Key);
        // Streets 10 or more wide get the larger caption.
        const int32_t size = plan.Width >= 10 ? 14 : 11;
        // Needs the street's tops in place, as the offset is taken from its position.
        SetCaptionStyle(street, CaptionOffset(street, plan.CaptionAt), size, StreetText, plan.Orientation);
        // The drawn width is also recorded as metres, so one unit counts as one metre on this
        // page.
        SetDecimal(*street.Params(), widthId, float(plan.Width));
    }
}

void AddRailway(TMapObjects& layer)
{
    const std::vector<TPoint> track = P(std::vector<TPoint>{{0, 55}, {900, 55}, {1600, 25}});
    TMapObject& railway = AddLine(layer, track, 4, 0x000000, LibraryMark::Railway);
    SetNames(railway, "Ж/д ветка Северная", "Ж/д ветка Северная");
    // The track is at about y 51 where x is 1000, so the caption starts some 15 units above it.
    SetCaptionStyle(railway, CaptionOffset(railway, {1000, 36}), 10, 0x404040);
    SetKey(railway, "RAIL-1");

    // The platform covers y 62 to 72, just south of the track, which is straight at y 55 up to x =
    // 900.
    TMapObject& platform = AddRectangle(layer, {P(700, 62).X, P(700, 62).Y, 150, 10}, 0xA0A0A0);
    SetNames(platform, "Платформа «Центральная»", "пл. Центральная", "Ж/д ветка Северная");
    // This offset is already relative to the platform. Its y of 12 exceeds the height of 10, so
    // the caption starts 2 units below the lower edge.
    SetCaptionStyle(platform, {30, 12}, 10, 0x202020);
}

}  // namespace

TCentreMap FillCentreLayers(TMapPage& page, TDemoRandom& random)
{
    // Each call appends a layer, so on a new page this order must match the CentreLayer constants,
    // from Ground at 0 to Labels at 10. It is also the drawing order: moving a call changes both
    // what covers what and which layer an index finds.
    AddGround(NewLayer(page, "GROUND", "Территория"));
    AddWater(NewLayer(page, "WATER", "Водоёмы"));
    AddParks(NewLayer(page, "PARKS", "Парки и скверы"));
    // Houses draw from the same generator as the trees further down, so a change in the number of
    // draws here moves the trees too. The returned indices are valid for this layer only.
    TCentreMap map = AddBuildings(NewLayer(page, "BUILDINGS", "Здания"), random);
    AddStreets(NewLayer(page, "STREETS", "Улицы"));
    AddRailway(NewLayer(page, "RAILWAY", "Железная дорога"));
    AddStops(NewLayer(page, "STOPS", "Остановки"));
    AddTrafficLights(NewLayer(page, "LIGHTS", "Светофоры"));
    AddTrees(NewLayer(page, "TREES", "Деревья"), random);
    AddLegend(NewLayer(page, "LEGEND", "Легенда"));
    AddLabels(NewLayer(page, "LABELS", "Подписи"));
    return map;
}

}  // namespace kartolo::demo
