#include "JsonDump.h"

#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommStatus.h"
#include "networks/MapComms.h"

namespace kartolo::json {
namespace {

using nlohmann::ordered_json;

ordered_json Node(const TMapCommNode& node)
{
    ordered_json links = ordered_json::array();
    for (const TMapCommLink& link : node.Links())
        links.push_back({link.LinkLevel, link.LinkObject, link.LinkNode, link.LinkKind});
    return {{"X", node.X()},
            {"Y", node.Y()},
            {"Flags", node.Flags()},
            {"LayerIndex", node.LayerIndex()},
            {"ObjectIndex", node.ObjectIndex()},
            {"reserved", node.Reserved()},
            {"ActiveColor", node.ActiveColor()},
            {"PassiveColor", node.PassiveColor()},
            {"links", links}};
}

ordered_json States(const TMapCommStatus& states)
{
    ordered_json records = ordered_json::array();
    for (int i = 0; i < states.Count(); ++i) records.push_back(*states.Item(i));
    return {{"records", records}, {"CurrentState", states.CurrentState()}};
}

ordered_json CommObject(const TMapComm& object)
{
    ordered_json nodes = ordered_json::array();
    for (int i = 0; i < object.NodesCount(); ++i) nodes.push_back(Node(*object.Node(i)));
    return {{"reservedA", object.ReservedA()},
            {"Color", object.Color()},
            {"Width", object.Width()},
            {"CaptionColor", object.CaptionColor()},
            {"CaptionNode", object.CaptionNode()},
            {"CaptionAlign", object.CaptionAlign()},
            {"CaptionSize", object.CaptionSize()},
            {"MarkIndex", object.MarkIndex()},
            {"FillMarkIndex", object.FillMarkIndex()},
            {"reservedB", object.ReservedB()},
            {"flags", object.Flags()},
            {"OneSided", object.OneSided()},
            {"left", object.Left()},
            {"top", object.Top()},
            {"HSize", object.HSize()},
            {"VSize", object.VSize()},
            {"states", States(*object.State())},
            {"params", Values(*object.Params())},
            {"nodes", nodes}};
}

void Level(JsonStream& out, const TMapComms& level)
{
    out.BeginObject();
    out.Key("Visible");
    out.Value(level.Visible());
    out.Key("Hidden");
    out.Value(level.Hidden());
    out.Key("levelDescriptors");
    out.Value(Descriptors(*level.LevelDescriptors()));
    out.Key("params");
    out.Value(Values(*level.Params()));
    out.Key("objectDescriptors");
    out.Value(Descriptors(*level.ObjectDescriptors()));
    out.Key("objects");
    out.BeginArray();
    for (int i = 0; i < level.Count(); ++i) out.Value(CommObject(*level.CommObject(i)));
    out.EndArray();
    out.EndObject();
}

}  // namespace

void Levels(JsonStream& out, const TMapCommLevels& levels)
{
    out.BeginArray();
    for (int i = 0; i < levels.Count(); ++i) Level(out, *levels.Layer(i));
    out.EndArray();
}

}  // namespace kartolo::json
