// Member tables of a layer and of a map object.

#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "script/DispatchTables.h"
#include "script/MapStructure.h"

namespace kartolo {
namespace {

// The type is left uninitialised on purpose: it is used only when Args reports that it filled it
// in. AddTop and FindObject follow the same pattern with their coordinates.
void AddObject(TMapObjects& layer, TDispatchCall& call)
{
    int32_t type;
    if (call.Args(type)) call.ReturnInt(layer.Add(type));
}

void InsertObject(TMapObjects& layer, TDispatchCall& call)
{
    Procedure<int32_t, int32_t>(call, [&](int32_t index, int32_t type) { layer.Insert(index, type); });
}

// The lookup by coordinates gives an index, which Item turns into the object, so a script receives
// the object itself and not its position in the layer.
void FindObject(TMapObjects& layer, TDispatchCall& call)
{
    int32_t x, y;
    if (call.Args(x, y)) call.ReturnObject(layer.Item(layer.FindObject(x, y)));
}

void AddTop(TMapObject& object, TDispatchCall& call)
{
    int32_t x, y;
    if (call.Args(x, y)) call.ReturnInt(object.AddTop(x, y));
}

// The index comes first and the coordinates after it, in the same order as in SetTopCoord.
void InsertTop(TMapObject& object, TDispatchCall& call)
{
    Procedure<int32_t, int32_t, int32_t>(call, [&](int32_t index, int32_t x, int32_t y) {
        object.InsertTop(index, x, y);
    });
}

// The two trailing arguments only make up the count.
void GetTopCoord(TMapObject& object, TDispatchCall& call)
{
    // Only the first argument is read, although the table declares three: a call with (2, 0, 0)
    // asks for top 2. When the caller takes no result, no structure is built at all.
    int32_t index;
    if (!call.Args(index) || !call.HasResult()) return;
    TPoint top = object.GetTopCoord(index);
    // Detach takes the reference out of the temporary handle, so that it goes to ReturnNew and is
    // not released at the end of the statement.
    call.ReturnNew(TMapStructure::Make({{"X", Variant::Int32(top.X)}, {"Y", Variant::Int32(top.Y)}}).Detach());
}

void Move(TMapObject& object, TDispatchCall& call)
{
    Procedure<int32_t, int32_t>(call, [&](int32_t dx, int32_t dy) { object.Move(dx, dy); });
}

void SetTopCoord(TMapObject& object, TDispatchCall& call)
{
    Procedure<int32_t, int32_t, int32_t>(call, [&](int32_t index, int32_t x, int32_t y) {
        object.SetTopCoord(index, x, y);
    });
}

}  // namespace

// The table is built on the first call and shared by later ones. Simple properties go through the
// templated accessors, while methods with several arguments or an object result use the handlers
// above. The number in Access::Method has to agree with the arguments a handler unpacks, such as 2
// for InsertObject with its index and type. Count has no setter: a script changes it through Add,
// Insert and Delete.
const TDispatchClass& MapObjectsDispatch()
{
    static const TDispatchTable<TMapObjects> table{
        UnknownResult::Zero,
        {
            {1, "Count", Access::Read, IntRead<&TMapObjects::Count>},
            {2, "MapObject", Access::IndexedRead, ObjectAt<&TMapObjects::Item>},
            {3, "Params", Access::Read, ObjectRead<&TMapObjects::Params>},
            {4, "Visible", Access::ReadWrite, BoolProperty<&TMapObjects::Visible, &TMapObjects::SetVisible>},
            {5, "Add", Access::Method(1), AddObject},
            {6, "Delete", Access::Method(1), IntMethod<&TMapObjects::Delete>},
            {7, "Insert", Access::Method(2), InsertObject},
            {8, "FindObject", Access::Method(2), FindObject},
        }};
    return table;
}

// X, Y, Width and Height are read-only here; a script changes the geometry through AddTop,
// InsertTop, Move and SetTopCoord. Declared argument counts match what the handlers unpack, for
// example 3 for InsertTop, except for GetTopCoord, which reads one of its three.
const TDispatchClass& MapObjectDispatch()
{
    using O = TMapObject;
    static const TDispatchTable<TMapObject> table{
        UnknownResult::Zero,
        {
            {1, "Color", Access::ReadWrite, IntProperty<&O::Color, &O::SetColor>},
            {2, "ColorA", Access::ReadWrite, IntProperty<&O::ColorA, &O::SetColorA>},
            {3, "CaptionX", Access::ReadWrite, IntProperty<&O::CaptionX, &O::SetCaptionX>},
            {4, "CaptionY", Access::ReadWrite, IntProperty<&O::CaptionY, &O::SetCaptionY>},
            {5, "CaptionColor", Access::ReadWrite, IntProperty<&O::CaptionColor, &O::SetCaptionColor>},
            {6, "CaptionSize", Access::ReadWrite, IntProperty<&O::CaptionSize, &O::SetCaptionSize>},
            // The setter keeps the low 8 bits of what is written.
            {7, "LineWidth", Access::ReadWrite, IntProperty<&O::LineWidth, &O::SetLineWidth>},
            {8, "MarkIndex", Access::ReadWrite, IntProperty<&O::MarkIndex, &O::SetMarkIndex>},
            {9, "Params", Access::Read, ObjectRead<&O::Params>},
            {10, "PictList", Access::Read, ObjectRead<&O::PictList>},
            {11, "PictIndex", Access::Read, IntRead<&O::PictIndex>},
            {12, "TopsCount", Access::Read, IntRead<&O::TopsCount>},
            {13, "Type", Access::Read, IntRead<&O::Type>},
            {14, "X", Access::Read, IntRead<&O::X>},
            {15, "Y", Access::Read, IntRead<&O::Y>},
            {16, "Width", Access::Read, IntRead<&O::Width>},
            {17, "Height", Access::Read, IntRead<&O::Height>},
            {18, "AddTop", Access::Method(2), AddTop},
            {19, "InsertTop", Access::Method(3), InsertTop},
            {20, "GetTopCoord", Access::Method(3), GetTopCoord},
            {21, "Move", Access::Method(2), Move},
            {22, "SetTopCoord", Access::Method(3), SetTopCoord},
            {23, "ConstSize", Access::ReadWrite, BoolProperty<&O::ConstSize, &O::SetConstSize>},
        }};
    return table;
}

}  // namespace kartolo
