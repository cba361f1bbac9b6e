// Member tables of the utility networks: levels, a level, a network object,
// a node, the stored states and the route search.

#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommStatus.h"
#include "networks/MapCommTraces.h"
#include "networks/MapComms.h"
#include "model/MapObject.h"
#include "script/DispatchTables.h"
#include "script/MapStructure.h"

namespace kartolo {
namespace {

// The table lists this without arguments; the script gets null once the model is built.
void BuildModel(TMapCommLevels& levels, TDispatchCall& call)
{
    levels.BuildModel();
    call.ReturnNull();
}

// Takes four values and does nothing with them.
void Clone(TMapComms&, TDispatchCall& call) { call.ReturnNull(); }

// Reads two integers from the call, in step with the argument count of 2 in the table entry. The
// lambda returns nothing, so a result of the object's own AddNode would not reach the script.
void AddNode(TMapComm& object, TDispatchCall& call)
{
    Procedure<int32_t, int32_t>(call, [&](int32_t x, int32_t y) { object.AddNode(x, y); });
}

void InsertNode(TMapComm& object, TDispatchCall& call)
{
    // The script passes the index first and the coordinates after it, the order that InsertNode of
    // the object takes too.
    Procedure<int32_t, int32_t, int32_t>(call, [&](int32_t index, int32_t x, int32_t y) {
        object.InsertNode(index, x, y);
    });
}

// The two trailing arguments only make up the count.
void GetLink(TMapCommNode& node, TDispatchCall& call)
{
    int32_t index;
    // Only the first of the three listed arguments is read. When it cannot be read, or the call
    // has no place for a result, the function ends before looking up the link.
    if (!call.Args(index) || !call.HasResult()) return;
    auto target = node.GetLink(index);
    // A link without a target is answered with null, so a script has to test the result before it
    // reads a field.
    if (!target) return call.ReturnNull();
    // A link has two parts, the object at its other end and the node's index there, so they travel
    // as one new structure with named fields. Detach makes the temporary give the structure up,
    // leaving it to ReturnNew.
    call.ReturnNew(TMapStructure::Make({{"CommObject", Variant::Dispatch(target->CommObject)},
                                        {"NodeIndex", Variant::Int32(target->NodeIndex)}})
                       .Detach());
}

}  // namespace

// The table is built on the first call and the same one is returned from then on. Each row holds a
// number, the script name, the kind of access and the handler; for a method, the number in
// Access::Method is its argument count and has to agree with what the handler reads.
const TDispatchClass& MapCommLevelsDispatch()
{
    static const TDispatchTable<TMapCommLevels> table{
        UnknownResult::Zero,
        {
            {1, "Count", Access::Read, IntRead<&TMapCommLevels::Count>},
            {2, "Layer", Access::IndexedRead, ObjectAt<&TMapCommLevels::Layer>},
            {3, "Add", Access::Method(0), IntFunction<&TMapCommLevels::Add>},
            {4, "BuildModel", Access::Method(0), BuildModel},
            {5, "Delete", Access::Method(1), IntMethod<&TMapCommLevels::Delete>},
            {6, "Insert", Access::Method(1), IntMethod<&TMapCommLevels::Insert>},
        }};
    return table;
}

const TDispatchClass& MapCommsDispatch()
{
    // Visible is the one property a script can write here; the list itself changes through Add,
    // Delete and Insert. Clone keeps its four arguments in the table although its handler ignores
    // their values.
    static const TDispatchTable<TMapComms> table{
        UnknownResult::Zero,
        {
            {1, "CommObject", Access::IndexedRead, ObjectAt<&TMapComms::CommObject>},
            {2, "Count", Access::Read, IntRead<&TMapComms::Count>},
            {3, "Params", Access::Read, ObjectRead<&TMapComms::Params>},
            {4, "Visible", Access::ReadWrite, BoolProperty<&TMapComms::Visible, &TMapComms::SetVisible>},
            {5, "Add", Access::Method(0), IntFunction<&TMapComms::Add>},
            {6, "Clone", Access::Method(4), Clone},
            {7, "Delete", Access::Method(1), IntMethod<&TMapComms::Delete>},
            {8, "Insert", Access::Method(1), IntMethod<&TMapComms::Insert>},
        }};
    return table;
}

const TDispatchClass& MapCommDispatch()
{
    using C = TMapComm;
    // Colour, both mark indices and the width can be written directly. NodesCount, HSize and VSize
    // are read-only, and nodes are changed through AddNode, DeleteNode and InsertNode. State can
    // only be read, while SetStatus is a method with one integer.
    static const TDispatchTable<TMapComm> table{
        UnknownResult::Zero,
        {
            {1, "Color", Access::ReadWrite, IntProperty<&C::Color, &C::SetColor>},
            {2, "FillMarkIndex", Access::ReadWrite, IntProperty<&C::FillMarkIndex, &C::SetFillMarkIndex>},
            {3, "MarkIndex", Access::ReadWrite, IntProperty<&C::MarkIndex, &C::SetMarkIndex>},
            {4, "Node", Access::IndexedRead, ObjectAt<&C::Node>},
            {5, "NodesCount", Access::Read, IntRead<&C::NodesCount>},
            {6, "Params", Access::Read, ObjectRead<&C::Params>},
            {7, "State", Access::Read, ObjectRead<&C::State>},
            {8, "HSize", Access::Read, IntRead<&C::HSize>},
            {9, "VSize", Access::Read, IntRead<&C::VSize>},
            {10, "Width", Access::ReadWrite, IntProperty<&C::Width, &C::SetWidth>},
            {11, "AddNode", Access::Method(2), AddNode},
            {12, "DeleteNode", Access::Method(1), IntMethod<&C::DeleteNode>},
            {13, "InsertNode", Access::Method(3), InsertNode},
            {14, "SetStatus", Access::Method(1), IntMethod<&C::SetStatus>},
            {15, "TextID", Access::Read, TextRead<&C::TextID>},
        }};
    return table;
}

const TDispatchClass& MapCommNodeDispatch()
{
    using N = TMapCommNode;
    // A script can change the two colours, but X and Y are read-only, so this table offers no way
    // to move a node. GetLink must keep its count of 3 even though the handler uses one value.
    static const TDispatchTable<TMapCommNode> table{
        UnknownResult::Zero,
        {
            {1, "ActiveColor", Access::ReadWrite, IntProperty<&N::ActiveColor, &N::SetActiveColor>},
            {2, "LinksCount", Access::Read, IntRead<&N::LinksCount>},
            {3, "MapObject", Access::Read, ObjectRead<&N::MapObject>},
            {4, "PassiveColor", Access::ReadWrite, IntProperty<&N::PassiveColor, &N::SetPassiveColor>},
            {5, "X", Access::Read, IntRead<&N::X>},
            {6, "Y", Access::Read, IntRead<&N::Y>},
            {7, "GetLink", Access::Method(3), GetLink},
        }};
    return table;
}

// All read-only; MarkIndex is -1, which names no symbol, while no state is current.
const TDispatchClass& MapCommStatusDispatch()
{
    // The script name MarkIndex is served by CurrentMarkIndex, so the two names differ on purpose
    // of the table and a rename on one side does not carry over to the other.
    static const TDispatchTable<TMapCommStatus> table{
        UnknownResult::Zero,
        {
            {1, "Count", Access::Read, IntRead<&TMapCommStatus::Count>},
            {2, "CurrentState", Access::Read, IntRead<&TMapCommStatus::CurrentState>},
            {3, "MarkIndex", Access::Read, IntRead<&TMapCommStatus::CurrentMarkIndex>},
        }};
    return table;
}

// A route search has no script members.
const TDispatchClass& MapCommTracesDispatch()
{
    // The member list is empty, but the table still gives the type a TDispatchClass to return,
    // with the same UnknownResult as the other tables.
    static const TDispatchTable<TMapCommTraces> table{UnknownResult::Zero, {}};
    return table;
}

}  // namespace kartolo
