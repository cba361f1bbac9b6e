// The network levels of the centre: the street graph for route searches,
// the power network and the water supply.  Utility lines run beside the
// streets, never through a node of the street graph, so that coincident
// nodes join only what belongs together.

#include <algorithm>
#include <initializer_list>
#include <set>
#include <vector>

#include "demo/DemoCentre.h"
#include "demo/DemoBuild.h"
#include "demo/DemoNet.h"
#include "demo/DemoPalette.h"
#include "demo/DemoPlan.h"
#include "demo/DemoSymbols.h"
#include "model/MapPage.h"
#include "model/Param.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapComms.h"

namespace kartolo::demo {
namespace {

using namespace Palette;
constexpr int32_t PowerColor = Cable;
constexpr int32_t PipeColor = Pipe;
// Utility corridors: cables beside ул. Гагарина, pipes beside ул. Ленина.
constexpr int32_t CableY = 163;
constexpr int32_t MainY = 437;
constexpr uint8_t Above = 1 << 2;

// The one object parameter each utility level adds, under the first user id.
constexpr int32_t LevelParam = 100000;

TMapComm& Line(TMapComms& level, const std::vector<TPoint>& local, int32_t color, int32_t width,
               std::string_view name)
{
    return NewLine(level, P(local), color, width, name);
}

TMapComm& Symbol(TMapComms& level, int32_t mark, const std::vector<TPoint>& local, std::string_view name)
{
    return NewSymbol(level, mark, P(local), name);
}

TMapCommLink LinkTo(const TMapComm& object, int node, CommLinkKind kind)
{
    return {object.LevelIndex(), object.ObjectIndex(), node, kind};
}

void AddStreetGraph(TMapComms& level)
{
    for (const TStreetPlan& plan : CentreStreets()) {
        TMapComm& street = NewLine(level, P(plan.Tops), RouteGraph, 2, plan.Name);
        street.Params()->SetText(CommObjectParam::ObjectKey, Text(plan.Key));
        street.SetOneSided(plan.OneWay);
    }
}

// The houses on the given sides of a street whose centre lies strictly
// between x0 and x1 (either order), ordered from x0 towards x1.
std::vector<const TCentreBuilding*> HousesAlong(const TCentreMap& map, int street, std::initializer_list<bool> sides,
                                                int32_t x0, int32_t x1)
{
    std::vector<const TCentreBuilding*> houses;
    for (const TCentreBuilding& house : map.Houses) {
        const int32_t x = house.CentreX();
        const bool between = x0 < x1 ? (x > x0 && x < x1) : (x < x0 && x > x1);
        const bool side = std::find(sides.begin(), sides.end(), house.SouthOfStreet) != sides.end();
        if (house.Street == street && between && side) houses.push_back(&house);
    }
    std::stable_sort(houses.begin(), houses.end(), [x0, x1](const TCentreBuilding* a, const TCentreBuilding* b) {
        return x0 < x1 ? a->CentreX() < b->CentreX() : a->CentreX() > b->CentreX();
    });
    return houses;
}

struct TMainLayout {
    std::vector<TPoint> Start;  // local nodes before the first house
    int32_t Y;
    int32_t EndX;
    int32_t Color, Width;
    std::string_view Name, ServiceName;
};

// A main along y with a node at every house it serves and a service line
// from each of those nodes into its house, whose last node colours it.
TMapComm& ServedMain(TMapComms& level, const std::vector<const TCentreBuilding*>& houses, const TMainLayout& layout)
{
    std::vector<TPoint> nodes = layout.Start;
    std::set<int32_t> taken;
    for (const TPoint& p : nodes)
        if (p.Y == layout.Y) taken.insert(p.X);
    for (const TCentreBuilding* house : houses)
        if (taken.insert(house->CentreX()).second) nodes.push_back({house->CentreX(), layout.Y});
    nodes.push_back({layout.EndX, layout.Y});
    TMapComm& main = Line(level, nodes, layout.Color, layout.Width, layout.Name);
    for (const TCentreBuilding* house : houses) {
        const int32_t x = house->CentreX();
        // Into the house through the wall that faces the main.
        const int32_t inside = house->Box.Y < layout.Y ? house->Box.Y + house->Box.Height - 8 : house->Box.Y + 8;
        TMapComm& service = Line(level, {{x, layout.Y}, {x, inside}}, layout.Color, 1, layout.ServiceName);
        BindLastNode(service, CentreLayer::Buildings, house->Index);
    }
    return main;
}

struct TPowerLinks {
    TMapCommLink PumpSupply;  // the node that must be live for НС-1 to pump
    TMapComm* Feeder = nullptr;
};

TPowerLinks AddPower(TMapComms& level, const TCentreMap& map)
{
    level.AddObjectParam(Text("Напряжение, кВ"), ParamDecimal);

    TMapComm& substation = Symbol(level, CommMark::Transformer, {{470, 880}, {492, 887}}, "ТП-1 10/0,4 кВ");
    substation.Node(1)->SetFlag(CommNodeFlag::Source, true);
    SetCaption(substation, "ТП-1", PowerColor, 9, 0, Above);

    TMapComm& pumpCable = Line(level, {{492, 887}, {540, 895}}, PowerColor, 2, "КЛ-0,4 кВ НС-1");
    BindLastNode(pumpCable, CentreLayer::Buildings, map.PumpStation);

    TMapComm& feeder = Line(level,
                            {{492, 887}, {492, 935}, {615, 935}, {615, CableY}, {615, 107}, {1015, 107}, {1100, 107}},
                            PowerColor, 3, "КЛ-10 кВ Ф-1");
    feeder.SetFillMarkIndex(CommMark::CableChain);
    SetCaption(feeder, "Ф-1 10 кВ", PowerColor, 10, 4, Above);
    SetDecimal(*feeder.Params(), LevelParam, 10.0f);

    const auto west = HousesAlong(map, Street::Gagarina, {true}, 615, 200);
    ServedMain(level, west, {{{615, CableY}}, CableY, 215, PowerColor, 2, "КЛ-0,4 кВ ул. Гагарина (запад)", "Ввод 0,4 кВ"});

    Line(level, {{1015, 107}, {1015, CableY}}, PowerColor, 2, "Отпайка Ф-1");
    // One-sided and fed at its second node: the house at its western end
    // stays dark whatever the feeder does.
    const auto lastWest = HousesAlong(map, Street::Gagarina, {true}, 1000, 600);
    std::vector<const TCentreBuilding*> east = HousesAlong(map, Street::Gagarina, {true}, 1000, 1300);
    const int32_t deadX = lastWest.empty() ? 900 : lastWest.front()->CentreX();
    if (!lastWest.empty()) east.insert(east.begin(), lastWest.front());
    TMapComm& oneSided = ServedMain(level, east, {{{deadX, CableY}, {1015, CableY}}, CableY, 1285, PowerColor, 2,
                                                  "КЛ-0,4 кВ ул. Гагарина (восток)", "Ввод 0,4 кВ"});
    oneSided.SetOneSided(true);
    for (int i = 0; i < level.Count(); ++i)
        if (level.CommObject(i)->Width() <= 2) SetDecimal(*level.CommObject(i)->Params(), LevelParam, 0.4f);
    return {LinkTo(pumpCable, 1, LinkCondition), &feeder};
}

void AddValve(TMapComms& level, int32_t x, std::string_view name, std::string_view caption, int state)
{
    TMapComm& valve =
        Symbol(level, CommMark::ValveOpen, {{x, MainY - ValveSide / 2}, {x, MainY}, {x + ValveSide, MainY}}, name);
    AddValveStates(valve, CommMark::ValveOpen, CommMark::ValveClosed, state);
    SetCaption(valve, caption, PipeColor, 8, 0, Above);
}

void AddWater(TMapComms& level, const TCentreMap& map, const TPowerLinks& power)
{
    level.AddObjectParam(Text("Диаметр, мм"), ParamInteger);

    TMapComm& intake = Line(level, {{585, 1000}, {585, 915}}, PipeColor, 3, "Водовод от водозабора");
    intake.Node(0)->SetFlag(CommNodeFlag::Source, true);
    SetCaption(intake, "Водозабор", PipeColor, 9, 0, 1);

    // НС-1 pumps only while its supply cable is live.
    TMapComm& pump = Symbol(level, CommMark::Pump, {{577, 899}, {585, 915}, {585, 899}}, "Насосная станция НС-1");
    pump.Node(1)->AddLink(power.PumpSupply);
    SetCaption(pump, "НС-1", PipeColor, 9);

    Line(level, {{585, 899}, {585, MainY}}, PipeColor, 3, "Магистраль пр. Мира");
    const auto lenina = [&map](int32_t x0, int32_t x1) { return HousesAlong(map, Street::Lenina, {false, true}, x0, x1); };
    ServedMain(level, lenina(585, 200), {{{585, MainY}}, MainY, 215, PipeColor, 3, "Магистраль ул. Ленина (запад)", "Ввод"});
    ServedMain(level, lenina(585, 700), {{{585, MainY}}, MainY, 700, PipeColor, 3, "Магистраль ул. Ленина", "Ввод"});
    AddValve(level, 700, "Задвижка №1", "З-1", 0);
    ServedMain(level, lenina(712, 1100), {{{712, MainY}}, MainY, 1100, PipeColor, 3, "Магистраль ул. Ленина", "Ввод"});
    AddValve(level, 1100, "Задвижка №2", "З-2", 1);
    ServedMain(level, lenina(1112, 1600), {{{1112, MainY}}, MainY, 1585, PipeColor, 3, "Магистраль ул. Ленина (восток)",
                                            "Ввод"});

    // The upper zone has its own tank: the booster station fed by Ф-1 pushes
    // water into it, and the tower at its end shows whether it runs.
    TMapComm& booster =
        Symbol(level, CommMark::Pump, {{1100, 120}, {1100, 128}, {1100 + PumpSide, 128}}, "Повысительная станция ПНС-2");
    SetCaption(booster, "ПНС-2", PipeColor, 8, 0, Above);
    TMapComm& upper = Line(level, {{1100 + PumpSide, 128}, {1250, 128}}, PipeColor, 2, "Водовод верхней зоны");
    upper.Node(1)->SetFlag(CommNodeFlag::Bound, true);
    SetCaption(upper, "к водонапорной башне", PipeColor, 8, 0, Above);
    TMapCommNode& feedPoint = *power.Feeder->Node(power.Feeder->NodesCount() - 1);
    feedPoint.AddLink(LinkTo(booster, 1, LinkFeed));

    for (int i = 0; i < level.Count(); ++i) {
        TMapComm& object = *level.CommObject(i);
        object.Params()->SetInt(LevelParam, object.Width() >= 3 ? 300 : object.Width() == 2 ? 150 : 50);
    }
}

}  // namespace

void FillCentreNetworks(TMapPage& page, const TCentreMap& map)
{
    TMapCommLevels& levels = *page.CommLevels();
    AddDemoLevels(levels);
    AddStreetGraph(*levels.Layer(DemoLevel::Routes));
    TMapComms& power = *levels.Layer(DemoLevel::Power);
    TMapComms& water = *levels.Layer(DemoLevel::Water);
    const TPowerLinks links = AddPower(power, map);
    AddWater(water, map, links);
    SetLevelColors(power, PowerLit, PowerDead);
    SetLevelColors(water, WaterOn, WaterOff);
    // The map opens as the networks leave it.
    levels.BuildModel();
}

void FillTemplateLevels(TMapCommLevels& levels)
{
    TMapComms& samples = NewLevel(levels, "TEMPLATES", "Образцы");
    NewLine(samples, std::vector<TPoint>{{0, 6}, {40, 6}}, PipeColor, 3, "Образец трубы");
    TMapComm& valve = NewSymbol(samples, CommMark::ValveOpen, std::vector<TPoint>{{60, 0}, {60, 6}, {72, 6}},
                                "Образец задвижки");
    AddValveStates(valve, CommMark::ValveOpen, CommMark::ValveClosed, 0);
    NewLine(samples, std::vector<TPoint>{{0, 30}, {40, 30}}, PowerColor, 2, "Образец кабеля");
}

}  // namespace kartolo::demo
