/*
 * Writes network levels as nested JSON straight to the stream, depth first. Levels opens the outer
 * array and calls Level for its elements; Level calls CommObject, which in turn uses States, Node
 * and, through Node, Link. Each function writes exactly one complete value, so a caller may place
 * it right after a Key or as an array element. Nothing is collected on the way, so the order of
 * the calls is the order of the members in the dump.
 */
#include "JsonDump.h"

#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommStatus.h"
#include "networks/MapComms.h"

namespace kartolo::json {
namespace {

// A link is an array without member names, so a reader tells the four numbers apart by position
// alone: level 2, object 5, node 0, kind 1 comes out as 2, 5, 0, 1. Changing the order of the
// calls changes the format.
void Link(JsonStream& out, const TMapCommLink& link)
{
    out.BeginArray();
    out.Int(link.LinkLevel);
    out.Int(link.LinkObject);
    out.Int(link.LinkNode);
    out.Int(link.LinkKind);
    out.EndArray();
}

void Node(JsonStream& out, const TMapCommNode& node)
{
    out.BeginObject();
    out.Int("X", node.X());
    out.Int("Y", node.Y());
    out.Int("Flags", node.Flags());
    out.Int("LayerIndex", node.LayerIndex());
    out.Int("ObjectIndex", node.ObjectIndex());
    out.Int("reserved", node.Reserved());
    out.Int("ActiveColor", node.ActiveColor());
    out.Int("PassiveColor", node.PassiveColor());
    out.Key("links");
    out.ArrayOf(node.Links(), [&](const TMapCommLink& link) { Link(out, link); });
    out.EndObject();
}

void States(JsonStream& out, const TMapCommStatus& states)
{
    out.BeginObject();
    out.Key("records");
    // An array of arrays: each record becomes an inner array of its words.
    out.Array(states.Count(), [&](int i) {
        const TMapCommStatus::Record record = *states.Item(i);
        out.ArrayOf(record, [&](int32_t word) { out.Int(word); });
    });
    out.Int("CurrentState", states.CurrentState());
    out.EndObject();
}

void CommObject(JsonStream& out, const TMapComm& object)
{
    out.BeginObject();
    out.Int("reservedA", object.ReservedA());
    out.Int("Color", object.Color());
    out.Int("Width", object.Width());
    out.Int("CaptionColor", object.CaptionColor());
    out.Int("CaptionNode", object.CaptionNode());
    out.Int("CaptionAlign", object.CaptionAlign());
    out.Int("CaptionSize", object.CaptionSize());
    out.Int("MarkIndex", object.MarkIndex());
    out.Int("FillMarkIndex", object.FillMarkIndex());
    out.Int("reservedB", object.ReservedB());
    out.Int("flags", object.Flags());
    out.Bool("OneSided", object.OneSided());
    out.Int("left", object.Left());
    out.Int("top", object.Top());
    out.Int("HSize", object.HSize());
    out.Int("VSize", object.VSize());
    // State() and Params() are dereferenced untested, so both must be non-null for every object
    // dumped.
    out.Key("states");
    States(out, *object.State());
    out.Key("params");
    Values(out, *object.Params());
    out.Key("nodes");
    out.Array(object.NodesCount(), [&](int i) { Node(out, *object.Node(i)); });
    out.EndObject();
}

void Level(JsonStream& out, const TMapComms& level)
{
    out.BeginObject();
    out.Bool("Visible", level.Visible());
    out.Bool("Hidden", level.Hidden());
    out.Key("levelDescriptors");
    Descriptors(out, *level.LevelDescriptors());
    out.Key("params");
    Values(out, *level.Params());
    out.Key("objectDescriptors");
    Descriptors(out, *level.ObjectDescriptors());
    out.Key("objects");
    out.Array(level.Count(), [&](int i) { CommObject(out, *level.CommObject(i)); });
    out.EndObject();
}

}  // namespace

void Levels(JsonStream& out, const TMapCommLevels& levels)
{
    out.Array(levels.Count(), [&](int i) { Level(out, *levels.Layer(i)); });
}

}  // namespace kartolo::json
