/*
 * Builds network levels and their objects for the generated maps and dresses them with captions,
 * colours, states and bindings. An object is first added to its level, then given its nodes, and
 * only then can the helpers that walk or index nodes do their work. SetLevelColors, for one,
 * reaches just the nodes present when it runs, so it belongs after the last object and before the
 * model is built.
 */
#include "demo/DemoNet.h"

#include "demo/DemoBuild.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapComms.h"

namespace kartolo::demo {

TMapComms& NewLevel(TMapCommLevels& levels, std::string_view key, std::string_view name, bool visible)
{
    TMapComms& level = *levels.Layer(levels.Add());
    level.Params()->SetText(CommLevelParam::LevelKey, Text(key));
    level.Params()->SetText(CommLevelParam::LevelName, Text(name));
    level.SetVisible(visible);
    return level;
}

void AddDemoLevels(TMapCommLevels& levels)
{
    // The order of these calls yields the indexes in DemoLevel: 0, 1 and 2.
    NewLevel(levels, "ROUTESINFO", "Маршруты", false);
    NewLevel(levels, "POWER", "Электросеть");
    NewLevel(levels, "WATER", "Водопровод");
}

TMapComm& NewLine(TMapComms& level, std::span<const TPoint> nodes, int32_t color, int32_t width,
                  std::string_view name)
{
    TMapComm& line = *level.CommObject(level.Add());
    line.SetColor(color);
    line.SetWidth(width);
    for (const TPoint& p : nodes) line.AddNode(p.X, p.Y);
    line.Params()->SetText(CommObjectParam::ObjectName, Text(name));
    return line;
}

TMapComm& NewSymbol(TMapComms& level, int32_t mark, std::span<const TPoint> nodes, std::string_view name)
{
    TMapComm& symbol = *level.CommObject(level.Add());
    // The symbol first, so that node 0 becomes its anchor and stays unjoined.
    symbol.SetMarkIndex(mark);
    for (const TPoint& p : nodes) symbol.AddNode(p.X, p.Y);
    symbol.Params()->SetText(CommObjectParam::ObjectName, Text(name));
    return symbol;
}

void SetCaption(TMapComm& object, std::string_view caption, int32_t color, uint8_t size, uint16_t node, uint8_t align)
{
    object.Params()->SetText(CommObjectParam::Caption, Text(caption));
    object.SetCaptionColor(color);
    object.SetCaptionSize(size);
    object.SetCaptionNode(node);
    object.SetCaptionAlign(align);
}

void SetLevelColors(TMapComms& level, int32_t active, int32_t passive)
{
    for (int i = 0; i < level.Count(); ++i) {
        const TMapComm& object = *level.CommObject(i);
        for (int k = 0; k < object.NodesCount(); ++k) {
            object.Node(k)->SetActiveColor(active);
            object.Node(k)->SetPassiveColor(passive);
        }
    }
}

void AddValveStates(TMapComm& valve, int32_t openMark, int32_t closedMark, int current)
{
    auto conduct = [&valve](bool on) {
        for (int k = 0; k < valve.NodesCount(); ++k) valve.Node(k)->SetFlag(CommNodeFlag::Conducts, on);
    };
    valve.SetMarkIndex(openMark);
    conduct(true);
    // Store keeps the symbol and flags set just before it, so each state is set up in full first.
    // Open is stored first as state 0 and closed as state 1, the numbers that current picks from.
    valve.State()->Store();
    valve.SetMarkIndex(closedMark);
    conduct(false);
    valve.State()->Store();
    valve.SetStatus(current);
}

void BindLastNode(TMapComm& object, int32_t layer, int32_t mapObject)
{
    // Needs an object with at least one node; with none the index would be -1.
    TMapCommNode& node = *object.Node(object.NodesCount() - 1);
    node.SetFlag(CommNodeFlag::Bound, true);
    node.SetBinding(layer, mapObject);
}

}  // namespace kartolo::demo
