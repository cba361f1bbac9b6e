// The network levels of the large city: the street grid as "ROUTESINFO",
// a power network of column feeders and a water network of row mains, with
// one service line per block and network into a house.
//
// Placing a node scans every node of its levels for coincident ones, which
// at a quarter of a million nodes would take hours.  So every object is
// built in a level of its own, copied into the city through its chunk, and
// joined to its neighbours by explicit links where the coordinates coincide.

#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "demo/DemoBuild.h"
#include "demo/DemoNet.h"
#include "demo/DemoPalette.h"
#include "demo/DemoPlan.h"
#include "demo/DemoSymbols.h"
#include "demo/LargeCity.h"
#include "model/MapPage.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapComms.h"

namespace kartolo::demo {
namespace {

namespace Level = DemoLevel;
using namespace Palette;

class TLargeNetworkBuilder {
public:
    explicit TLargeNetworkBuilder(TMapCommLevels& levels)
        : m_levels(levels), m_scratch(MakeRef<TMapCommLevels>(levels.CommMarks(), nullptr))
    {
        m_scratch->Add();
    }

    // Appends an object through `local` nodes to level `level`; returns its index.
    int Append(int level, int32_t mark, const std::vector<TPoint>& local, int32_t color, int32_t width,
               std::string_view name)
    {
        TMapComms& scratch = *m_scratch->Layer(0);
        TMapComm& draft = *scratch.CommObject(scratch.Add());
        draft.SetMarkIndex(mark);
        for (const TPoint& p : local) {
            const TPoint at = P(p.X, p.Y);
            draft.AddNode(at.X, at.Y);
        }
        draft.SetColor(color);
        draft.SetWidth(width);
        draft.Params()->SetText(CommObjectParam::ObjectName, Text(name));
        ByteWriter out;
        draft.Write(out);
        scratch.Delete(0);
        TMapComms& target = *m_levels.Layer(level);
        const int index = target.Add();
        target.CommObject(index)->Read(ByteReader(out.Bytes().data(), out.Bytes().size()), 0);
        return index;
    }

    TMapComm& Object(int level, int index) const { return *m_levels.Layer(level)->CommObject(index); }
    TMapCommNode& Node(int level, int object, int node) const { return *Object(level, object).Node(node); }

    // A plain connection of two nodes at one point, as node placement makes it.
    void Join(int level, int objectA, int nodeA, int objectB, int nodeB) const
    {
        Node(level, objectA, nodeA).AddLink({level, objectB, nodeB, LinkPlain});
        Node(level, objectB, nodeB).AddLink({level, objectA, nodeA, LinkPlain});
    }

    void Bind(int level, int object, int node, int house) const
    {
        TMapCommNode& bound = Node(level, object, node);
        bound.SetFlag(CommNodeFlag::Bound, true);
        bound.SetBinding(LargeLayer::Buildings, house);
    }

private:
    TMapCommLevels& m_levels;
    Ref<TMapCommLevels> m_scratch;
};

int House(int blocks, int column, int row, int which) { return (row * blocks + column) * HousesPerBlock + which; }

// One object per block side, joined at the crossings: a search walks one
// block per expansion.  Whole streets of N blocks would make every walk
// spawn a partial route at each of N crossings and fill the search's list
// long before a route across a few blocks is found.
void AddStreetGrid(TLargeNetworkBuilder& builder, int n)
{
    auto across = [n](int row, int column) { return row * n + column; };
    auto down = [n](int column, int row) { return (n + 1) * n + column * n + row; };
    for (int row = 0; row <= n; ++row)
        for (int column = 0; column < n; ++column)
            builder.Append(Level::Routes, -1,
                           {{column * BlockPitch, row * BlockPitch}, {(column + 1) * BlockPitch, row * BlockPitch}},
                           RouteGraph, 2, "Улица " + std::to_string(row + 1));
    for (int column = 0; column <= n; ++column)
        for (int row = 0; row < n; ++row) {
            const int index = builder.Append(
                Level::Routes, -1, {{column * BlockPitch, row * BlockPitch}, {column * BlockPitch, (row + 1) * BlockPitch}},
                RouteGraph, 2, "Линия " + std::to_string(column + 1));
            // Some lines are one-way, southwards.
            builder.Object(Level::Routes, index).SetOneSided(column % 7 == 3);
        }
    for (int row = 0; row <= n; ++row)
        for (int column = 0; column <= n; ++column) {
            struct TEnd {
                int object, node;
            };
            std::vector<TEnd> ends;
            if (column > 0) ends.push_back({across(row, column - 1), 1});
            if (column < n) ends.push_back({across(row, column), 0});
            if (row > 0) ends.push_back({down(column, row - 1), 1});
            if (row < n) ends.push_back({down(column, row), 0});
            for (size_t a = 0; a < ends.size(); ++a)
                for (size_t b = a + 1; b < ends.size(); ++b)
                    builder.Join(Level::Routes, ends[a].object, ends[a].node, ends[b].object, ends[b].node);
        }
}

void AddPower(TLargeNetworkBuilder& builder, int n)
{
    constexpr int32_t color = Cable, trunkY = -20;
    const int substation = builder.Append(Level::Power, CommMark::Transformer, {{-42, -27}, {-20, trunkY}}, color, 1,
                                          "ТП-1 10/0,4 кВ");
    builder.Node(Level::Power, substation, 1).SetFlag(CommNodeFlag::Source, true);
    std::vector<TPoint> trunkNodes{{-20, trunkY}};
    for (int column = 0; column < n; ++column) trunkNodes.push_back({column * BlockPitch + 8, trunkY});
    const int trunk = builder.Append(Level::Power, -1, trunkNodes, color, 3, "КЛ-10 кВ магистральная");
    builder.Object(Level::Power, trunk).SetFillMarkIndex(CommMark::CableChain);
    builder.Join(Level::Power, substation, 1, trunk, 0);
    for (int column = 0; column < n; ++column) {
        const int32_t x = column * BlockPitch + 8;
        std::vector<TPoint> nodes{{x, trunkY}};
        for (int row = 0; row < n; ++row) nodes.push_back({x, row * BlockPitch + 80});
        const int feeder = builder.Append(Level::Power, -1, nodes, color, 2, "КЛ-0,4 кВ Линия " + std::to_string(column + 1));
        builder.Object(Level::Power, feeder).SetOneSided(column % 7 == 3);
        builder.Join(Level::Power, trunk, column + 1, feeder, 0);
        for (int row = 0; row < n; ++row) {
            const int32_t y = row * BlockPitch + 80;
            const int service = builder.Append(Level::Power, -1, {{x, y}, {x + 12, y}}, color, 1, "Ввод 0,4 кВ");
            builder.Join(Level::Power, feeder, row + 1, service, 0);
            builder.Bind(Level::Power, service, 1, House(n, column, row, SouthWestHouse));
        }
    }
}

void AddWater(TLargeNetworkBuilder& builder, int n)
{
    constexpr int32_t color = Pipe, trunkX = -8;
    std::vector<TPoint> trunkNodes{{trunkX, -10}};
    for (int row = 0; row < n; ++row) trunkNodes.push_back({trunkX, row * BlockPitch + 44});
    const int trunk = builder.Append(Level::Water, -1, trunkNodes, color, 3, "Водовод магистральный");
    builder.Node(Level::Water, trunk, 0).SetFlag(CommNodeFlag::Source, true);
    for (int row = 0; row < n; ++row) {
        const int32_t y = row * BlockPitch + 44;
        // Every tenth row hangs on a valve, every twentieth is shut off.
        const bool valve = row % 10 == 5;
        const int connector =
            valve ? builder.Append(Level::Water, CommMark::ValveOpen, {{trunkX, y - ValveSide / 2}, {trunkX, y}, {4, y}},
                                   color, 1, "Задвижка ряда " + std::to_string(row + 1))
                  : builder.Append(Level::Water, -1, {{trunkX, y}, {4, y}}, color, 3, "Перемычка");
        if (valve)
            AddValveStates(builder.Object(Level::Water, connector), CommMark::ValveOpen, CommMark::ValveClosed,
                           row % 20 == 15 ? 1 : 0);
        builder.Join(Level::Water, trunk, row + 1, connector, valve ? 1 : 0);
        std::vector<TPoint> nodes{{4, y}};
        for (int column = 0; column < n; ++column) nodes.push_back({column * BlockPitch + 60, y});
        const int main = builder.Append(Level::Water, -1, nodes, color, 3, "Магистраль Улица " + std::to_string(row + 1));
        builder.Join(Level::Water, connector, valve ? 2 : 1, main, 0);
        for (int column = 0; column < n; ++column) {
            const int32_t x = column * BlockPitch + 60;
            const int service = builder.Append(Level::Water, -1, {{x, y}, {x, y - 10}}, color, 1, "Ввод");
            builder.Join(Level::Water, main, column + 1, service, 0);
            builder.Bind(Level::Water, service, 1, House(n, column, row, NorthMiddleHouse));
        }
    }
}

}  // namespace

void FillLargeNetworks(TMapPage& page, int blocks)
{
    TMapCommLevels& levels = *page.CommLevels();
    AddDemoLevels(levels);
    TMapComms& power = *levels.Layer(DemoLevel::Power);
    TMapComms& water = *levels.Layer(DemoLevel::Water);
    TLargeNetworkBuilder builder(levels);
    AddStreetGrid(builder, blocks);
    AddPower(builder, blocks);
    AddWater(builder, blocks);
    SetLevelColors(power, PowerLit, PowerDead);
    SetLevelColors(water, WaterOn, WaterOff);
    levels.BuildModel();
}

}  // namespace kartolo::demo
