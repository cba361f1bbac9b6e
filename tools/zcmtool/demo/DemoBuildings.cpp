// The houses of the centre: rows along the streets of every block, numbered
// odd on the north side of a street and even on its south side, west to east.

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "demo/DemoBuild.h"
#include "demo/DemoCentre.h"
#include "demo/DemoPalette.h"
#include "demo/DemoPlan.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSymbols.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/Param.h"

namespace kartolo::demo {
namespace {

// From the edge of a street to the wall of a house.
constexpr int32_t Setback = 12;
// A row ends once less than this is left before the block's margin.
constexpr int32_t MinHouse = 30;

// User parameters of the buildings layer, in the order they are added (the
// layer hands out ids from 100000 up).
namespace HouseParam {
inline constexpr int32_t Floors = 100000;
inline constexpr int32_t Year = 100001;
inline constexpr int32_t Area = 100002;
inline constexpr int32_t Facade = 100003;
}  // namespace HouseParam

// The order of these calls must match the HouseParam ids; swapping two would store values under
// the wrong parameter.
void AddHouseParams(TMapObjects& layer)
{
    layer.AddUserParam(Text("Этажность"), ParamInteger);
    layer.AddUserParam(Text("Год постройки"), ParamInteger);
    layer.AddUserParam(Text("Площадь, кв. м"), ParamDecimal);
    layer.AddUserParam(Text("Цвет фасада"), ParamColor);
}

// Hands out house numbers with a separate counter for each side of each street. One instance
// serves all blocks, so numbering carries on from block to block.
class THouseNumbers {
public:
    int Take(int street, bool southOfStreet)
    {
        // try_emplace sets the start value only for a new key, and the reference changes the
        // stored counter: the north side gets 1, 3, 5, the south side 2, 4, 6.
        int& next = m_next.try_emplace({street, southOfStreet}, southOfStreet ? 2 : 1).first->second;
        const int number = next;
        next += 2;
        return number;
    }

private:
    std::map<std::pair<int, bool>, int> m_next;
};

// Changes the fill and the facade parameter together, so the recorded colour stays that of the
// drawn wall.
void SetBrick(TMapObject& house)
{
    SetPattern(house, LibraryMark::Bricks, Palette::Brick, Palette::Mortar);
    house.Params()->SetInt(HouseParam::Facade, Palette::Brick);
}

TMapObject& AddHouse(TMapObjects& layer, TBox local, int32_t floors, int32_t year, int32_t facade)
{
    // Only the corner is converted from local coordinates; the width and height are used as they
    // are.
    const TPoint corner = P(local.X, local.Y);
    TMapObject& house = AddRectangle(layer, {corner.X, corner.Y, local.Width, local.Height}, facade);
    TObjectParam& params = *house.Params();
    params.SetInt(HouseParam::Floors, floors);
    params.SetInt(HouseParam::Year, year);
    // Floor area is the footprint times the floors, less 15 percent: 40 x 30 with 2 floors gives
    // 2040.
    SetDecimal(params, HouseParam::Area, float(local.Width * local.Height * floors) * 0.85f);
    params.SetInt(HouseParam::Facade, facade);
    return house;
}

// Fills one edge of a block with houses from west to east. The houses along a block's north edge
// stand south of their street, so `northEdge` also serves as the south-of-street flag.
void AddRow(TMapObjects& layer, const TBlockPlan& block, bool northEdge, TDemoRandom& random, THouseNumbers& numbers,
            TCentreMap& map)
{
    const int street = northEdge ? block.North : block.South;
    // A negative index means no street on this edge, and so no row.
    if (street < 0) return;
    const TStreetPlan& plan = CentreStreets()[size_t(street)];
    // Measured from the street's axis: a street 14 wide gives 7 + 12 = 19.
    const int32_t setback = plan.Width / 2 + Setback;
    const int32_t end = block.X1 - block.EastMargin - Setback;
    for (int32_t x = block.X0 + block.WestMargin + Setback; end - x >= MinHouse;) {
        // The last house is cut to the room left: with 50 left, a draw of 70 gives 50, and the row
        // then ends.
        const int32_t width = std::min(random.Between(36, 80), end - x);
        const int32_t depth = random.Between(24, 40);
        // Subtracting the depth on the south edge lines up the walls facing the street, whatever
        // the depth of each house.
        const int32_t y = northEdge ? block.Y0 + setback : block.Y1 - setback - depth;
        const int32_t facade = Palette::Facades[random.Between(0, int32_t(std::size(Palette::Facades)) - 1)];
        TMapObject& house = AddHouse(layer, {x, y, width, depth}, random.Between(2, 12), random.Between(1952, 2012),
                                     facade);
        // Must follow AddHouse, whose fill and facade colour it replaces.
        if (random.Chance(12)) SetBrick(house);
        const std::string number = std::to_string(numbers.Take(street, northEdge));
        SetNames(house, std::string(plan.Name) + ", " + number, number, plan.Name);
        // The object is already counted, so the key is its index plus one. The building site comes
        // first, which makes the first house BLD-2.
        SetKey(house, "BLD-" + std::to_string(layer.Count()));
        // Roughly centres the number, allowing 3 units to the left per digit: "12" on a 50 x 30
        // house goes to {19, 11}.
        SetCaptionStyle(house, {width / 2 - 3 * int32_t(number.size()), depth / 2 - 4}, 8, Palette::HouseNumber);
        map.Houses.push_back({layer.Count() - 1, {x, y, width, depth}, street, northEdge});
        x += width + random.Between(8, 16);
    }
}

// The first house on `street`'s given side starting in [x0, x1), or none.
const TCentreBuilding* FirstHouse(const TCentreMap& map, int street, bool southOfStreet, int32_t x0, int32_t x1)
{
    // Searches in the order the houses were added. The result points into map.Houses and would
    // dangle if the vector grew.
    for (const TCentreBuilding& house : map.Houses)
        if (house.Street == street && house.SouthOfStreet == southOfStreet && house.Box.X >= x0 && house.Box.X < x1)
            return &house;
    return nullptr;
}

void MakePublic(TMapObjects& layer, const TCentreBuilding* house, std::string_view name, int32_t floors)
{
    // No matching house is not an error; the map then simply lacks this public building.
    if (!house) return;
    TMapObject& object = *layer.Item(house->Index);
    // Only the name is replaced, so the house still shows its number as caption.
    object.Params()->SetText(MapObjectParam::Name, Text(name));
    object.Params()->SetInt(HouseParam::Floors, floors);
    SetBrick(object);
}

// Returns the object's index. These buildings get no street number and are not put in the list of
// houses.
int AddUtilityBuilding(TMapObjects& layer, TBox local, std::string_view name, std::string_view owner,
                       int32_t pattern, int32_t color, int32_t colorA)
{
    TMapObject& house = AddHouse(layer, local, 1, 1978, color);
    house.SetMarkIndex(pattern);
    house.SetColorA(colorA);
    SetNames(house, name, {}, owner);
    SetKey(house, "BLD-" + std::to_string(layer.Count()));
    return layer.Count() - 1;
}

void AddBuildingSite(TMapObjects& layer)
{
    const std::vector<TPoint> site = P(std::vector<TPoint>{{1315, 165}, {1540, 165}, {1315, 278}});
    TMapObject& area = AddArea(layer, site, 0xB0B8C0, LibraryMark::Hatching, 0x607080);
    SetNames(area, "Стройплощадка", {}, "ул. Лесная");
    SetKey(area, "SITE-1");
}

}  // namespace

TCentreMap AddBuildings(TMapObjects& layer, TDemoRandom& random)
{
    // The parameters have to exist before the first house sets them, and the site before the
    // houses, as keys follow the object count.
    AddHouseParams(layer);
    AddBuildingSite(layer);
    TCentreMap map;
    THouseNumbers numbers;
    for (const TBlockPlan& block : CentreBlocks()) {
        AddRow(layer, block, true, random, numbers, map);
        AddRow(layer, block, false, random, numbers, map);
    }
    // Runs after all rows are built, since it searches the finished list. The house must start at
    // x from 200 up to but not including 600.
    MakePublic(layer, FirstHouse(map, Street::Lenina, false, 200, 600), "Администрация района", 5);
    MakePublic(layer, FirstHouse(map, Street::Lenina, true, 200, 600), "Поликлиника №2", 4);
    MakePublic(layer, FirstHouse(map, Street::Pushkina, false, 1000, 1300), "Школа №5", 3);
    map.PumpStation = AddUtilityBuilding(layer, {530, 884, 49, 41}, "Насосная станция НС-1", "Набережная ул.",
                                         LibraryMark::Bricks, Palette::Brick, Palette::Mortar);
    map.Substation = AddUtilityBuilding(layer, {462, 874, 36, 26}, "Трансформаторная подстанция ТП-1",
                                        "Набережная ул.", LibraryMark::Hatching, 0x98A8B0, 0x506070);
    return map;
}

}  // namespace kartolo::demo
