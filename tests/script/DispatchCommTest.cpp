// Network levels, a level, network objects, nodes, states and route
// searches through IDispatch.

#include <gtest/gtest.h>

#include "model/MapObjects.h"
#include "networks/CommFixture.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommStatus.h"
#include "networks/MapCommTraces.h"
#include "script/DispatchRows.h"

namespace kartolo::test {
namespace {

// Drives the network classes as a script would, by member name and argument list, then checks the
// same objects through their C++ pointers. The constructor builds a small network for each test,
// in which two lines meet at (100, 0), so the end node of one links to the start node of the
// other. The row tables depend on their order: a row sees what the rows above it added, deleted or
// wrote, and index expectations follow from that.
class DispatchComm : public ::testing::Test {
protected:
    DispatchComm()
    {
        // Two lines joined at (100, 0) and a symbol object on level 0.
        first = net.Line(0, {{0, 0}, {100, 0}});
        second = net.Line(0, {{100, 0}, {100, 100}});
        symbol = net.Symbol(0, net.RectangleSymbol(0, 0, 10, 10), {{200, 200}});
        TMapObjects* layer = net.page->Layer(net.page->AddLayer());
        bound = layer->Item(layer->Add(ObjectPolyline));
        // The two zeros lead to page layer 0 and its object 0, the polyline just added. Node 1
        // stays unbound, so both answers of MapObject can be tested.
        first->Node(0)->SetBinding(0, 0);
    }

    CommFixture net;
    // These plain pointers add no reference, so the RefCount comparisons below see just what the
    // dispatch calls take and give back.
    TMapComm* first;
    TMapComm* second;
    TMapComm* symbol;
    TMapObject* bound;
};

TEST_F(DispatchComm, LevelsMembers)
{
    // Insert at 0 moves the fixture's level from 0 to 1 and the added one from 1 to 2, where
    // Delete takes it away. The last row shows that a lower-case name is unknown and reads as
    // integer 0, not as the null of a missing level.
    RunRows(net.levels, {
        {u"Count", G, {}, S_OK, IsInt(1)},
        {u"Layer", G, {I4(0)}, S_OK, IsObject(net.levels->Layer(0))},
        {u"Layer", G, {I4(1)}, S_OK, IsNull()},
        {u"BuildModel", M, {}, S_OK, IsNull()},
        {u"Add", M, {}, S_OK, IsInt(1)},
        {u"Insert", M, {I4(0)}, S_OK, IsNull()},
        {u"Delete", M, {I4(2)}, S_OK, IsNull()},
        {u"Delete", M, {Variant()}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"Count", G, {}, S_OK, IsInt(2)},
        {u"layer", G, {I4(0)}, S_OK, IsInt(0)},
    });
    // Three objects identify the fixture's own level, now behind the inserted empty one.
    EXPECT_EQ(net.levels->Layer(1)->Count(), 3);
}

TEST_F(DispatchComm, LevelMembers)
{
    TMapComms* level = net.levels->Layer(0);
    // The second Count row proves that Clone added nothing. After that Add makes 4 objects, Insert
    // 5 and Delete 4 again, with the first line back at index 0.
    RunRows(level, {
        {u"Count", G, {}, S_OK, IsInt(3)},
        {u"CommObject", G, {I4(1)}, S_OK, IsObject(second)},
        {u"CommObject", G, {I4(3)}, S_OK, IsNull()},
        {u"Params", G, {}, S_OK, IsObject(level->Params())},
        {u"Visible", P, {I4(0)}, S_OK, Is(Variant::Bool(false))},
        // Clone takes four values and does nothing with them.
        {u"Clone", M, {I4(1), I4(2), I4(3), I4(4)}, S_OK, IsNull()},
        {u"Clone", M, {I4(1), I4(2), I4(3)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Count", G, {}, S_OK, IsInt(3)},
        {u"Add", M, {}, S_OK, IsInt(3)},
        {u"Insert", M, {I4(0)}, S_OK, IsNull()},
        {u"Delete", M, {I4(0)}, S_OK, IsNull()},
        {u"Count", G, {}, S_OK, IsInt(4)},
    });
    EXPECT_FALSE(level->Visible());
    EXPECT_EQ(level->CommObject(0), first);
}

TEST_F(DispatchComm, ObjectMembers)
{
    // The nodes go from (0, 0), (100, 0) to (-50, 0), (0, 0), (100, 0), (0, 50), and DeleteNode
    // then drops the first. That leaves three, with the added node last at index 2.
    RunRows(first, {
        {u"Color", P, {I4(0x0000FF)}, S_OK, IsInt(0x0000FF)},
        {u"Width", P, {I4(3)}, S_OK, IsInt(3)},
        {u"MarkIndex", G, {}, S_OK, IsInt(-1)},
        {u"FillMarkIndex", P, {I4(0)}, S_OK, IsInt(0)},
        {u"FillMarkIndex", P, {I4(5)}, S_OK, IsInt(-1)},
        {u"NodesCount", G, {}, S_OK, IsInt(2)},
        {u"Node", G, {I4(1)}, S_OK, IsObject(first->Node(1))},
        {u"Node", G, {I4(2)}, S_OK, IsNull()},
        {u"Params", G, {}, S_OK, IsObject(first->Params())},
        {u"State", G, {}, S_OK, IsObject(first->State())},
        {u"HSize", G, {}, S_OK, IsInt(first->HSize())},
        {u"VSize", G, {}, S_OK, IsInt(first->VSize())},
        {u"TextID", G, {}, S_OK, IsText("0/0")},
        {u"TextID", P, {Text("1/1")}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"AddNode", M, {I4(0), I4(50)}, S_OK, IsNull()},
        {u"InsertNode", M, {I4(0), I4(-50), I4(0)}, S_OK, IsNull()},
        {u"NodesCount", G, {}, S_OK, IsInt(4)},
        {u"DeleteNode", M, {I4(0)}, S_OK, IsNull()},
        {u"SetStatus", M, {I4(0)}, S_OK, IsNull()},
        {u"NodesCount", G, {}, S_OK, IsInt(3)},
    });
    EXPECT_EQ(first->Color(), 0x0000FF);
    EXPECT_EQ(first->Node(2)->Y(), 50);
}

TEST_F(DispatchComm, NodeMembersAndLinks)
{
    TMapCommNode* end = first->Node(1);
    ASSERT_EQ(end->LinksCount(), 1);
    // GetLink needs all three arguments even though the last two are empty: they stand for
    // outputs, which come back in a new structure instead.
    RunRows(end, {
        {u"X", G, {}, S_OK, IsInt(100)},
        {u"Y", G, {}, S_OK, IsInt(0)},
        {u"LinksCount", G, {}, S_OK, IsInt(1)},
        {u"MapObject", G, {}, S_OK, IsNull()},
        {u"ActiveColor", P, {I4(0x00FF00)}, S_OK, IsInt(0x00FF00)},
        {u"PassiveColor", P, {I4(0x0000FF)}, S_OK, IsInt(0x0000FF)},
        {u"GetLink", M, {I4(0), Variant(), Variant()}, S_OK, IsNewObject()},
        {u"GetLink", M, {I4(1), Variant(), Variant()}, S_OK, IsNull()},
        {u"GetLink", M, {I4(0)}, DISP_E_BADPARAMCOUNT, Untouched()},
    });
    RunRows(first->Node(0), {{u"MapObject", G, {}, S_OK, IsObject(bound)}});

    int32_t before = second->RefCount();
    {
        Variant link = Call(end, u"GetLink", {I4(0), Variant(), Variant()});
        IDispatch* s = link.DispatchValue();
        ASSERT_NE(s, nullptr);
        // This must be checked before CommObject is read, because the variant that receives the
        // object holds a further reference.
        EXPECT_EQ(second->RefCount(), before + 1);  // the structure holds its object
        Variant target = Get(s, u"CommObject");
        EXPECT_EQ(target.UnknownValue(), static_cast<IUnknown*>(second));
        EXPECT_EQ(Get(s, u"NodeIndex"), I4(0));
    }
    // Leaving the block destroys both variants, so the structure and everything it held must be
    // gone.
    EXPECT_EQ(second->RefCount(), before);
}

TEST_F(DispatchComm, StatusMembers)
{
    TMapCommStatus* state = symbol->State();
    RunRows(state, {
        {u"Count", G, {}, S_OK, IsInt(0)},
        {u"CurrentState", G, {}, S_OK, IsInt(-1)},
        // No current state: a symbol index that names no symbol.
        {u"MarkIndex", G, {}, S_OK, IsInt(-1)},
        {u"Count", P, {I4(2)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"MarkIndex", P, {I4(0)}, DISP_E_BADPARAMCOUNT, Untouched()},
    });
    // Storing makes the first state and selects it, which moves CurrentState from -1 to 0 and
    // gives MarkIndex a real source.
    state->Store();
    RunRows(state, {
        {u"Count", G, {}, S_OK, IsInt(1)},
        {u"CurrentState", G, {}, S_OK, IsInt(0)},
        {u"MarkIndex", G, {}, S_OK, IsInt(symbol->MarkIndex())},
    });
}

TEST_F(DispatchComm, RouteSearchHasNoMembers)
{
    auto traces = MakeRef<TMapCommTraces>(first->Node(0), second->Node(1), 300, TraceNearest);
    // IdOf gives 12345 when the lookup fails, so -1 here means that the lookup succeeded and
    // reported an unknown name.
    EXPECT_EQ(IdOf(traces.get(), u"Count"), -1);
    EXPECT_EQ(InvokeId(traces.get(), 1, G, {}).Result, I4(0));
}

}  // namespace
}  // namespace kartolo::test
