// Node placement, the box and the setters of a network object.

#include <gtest/gtest.h>

#include "CommFixture.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace kartolo {
namespace {

using test::CommFixture;
using test::LinksOf;
using Links = std::vector<std::tuple<int, int, int, int>>;

// A dropped node leaves the count alone but still gets an index back, so the return value alone
// does not show whether the node was stored. Here both sides of the list are tried: (10, 0)
// repeats the last node, and (0, 0) repeats the node before position 1.
TEST(CommPlacement, LineDropsANodeAtItsNeighboursPoint)
{
    CommFixture f;
    TMapComm* line = f.Line(0, {{0, 0}, {10, 0}});
    EXPECT_EQ(line->AddNode(10, 0), 2);
    EXPECT_EQ(line->NodesCount(), 2);
    EXPECT_EQ(line->InsertNode(1, 0, 0), 1);
    EXPECT_EQ(line->NodesCount(), 2);
    EXPECT_EQ(line->InsertNode(1, 5, 5), 1);
    ASSERT_EQ(line->NodesCount(), 3);
    EXPECT_EQ(line->Node(1)->X(), 5);
    // Positions from 0 up to the count are accepted. With three nodes, 3 appends at the end, while
    // -1 and 4 are refused with -1.
    EXPECT_EQ(line->InsertNode(-1, 1, 1), -1);
    EXPECT_EQ(line->InsertNode(4, 1, 1), -1);
    EXPECT_EQ(line->InsertNode(3, 20, 0), 3);
    EXPECT_EQ(line->Node(3)->X(), 20);
    // The insert refused at (0, 0) must not leave a link on the node it coincided with.
    EXPECT_TRUE(LinksOf(line->Node(0)).empty());
}

TEST(CommPlacement, CoincidentNodesAreJoinedBothWaysButNeverASymbolAnchor)
{
    CommFixture f;
    const int mark = f.RectangleSymbol(0, 0, 4, 4);
    TMapComm* a = f.Line(0, {{0, 0}, {10, 0}});
    // Node 0 is the anchor and node 1 a connection point. Both stay although they share (10, 0),
    // so the rule that drops a repeated point in a line does not apply to a symbol.
    TMapComm* device = f.Symbol(1, mark, {{10, 0}, {10, 0}});
    TMapComm* b = f.Line(0, {{10, 0}, {10, 10}});

    // The first three numbers of a link are layer, object and node: {1, 0, 1, 0} leads to node 1
    // of the device, and {0, 1, 0, 0} to node 0 of b. The device was added before b, so its link
    // comes first.
    EXPECT_EQ(LinksOf(a->Node(1)), (Links{{1, 0, 1, 0}, {0, 1, 0, 0}}));
    EXPECT_TRUE(LinksOf(device->Node(0)).empty());
    EXPECT_EQ(LinksOf(device->Node(1)), (Links{{0, 0, 1, 0}, {0, 1, 0, 0}}));
    EXPECT_EQ(LinksOf(b->Node(0)), (Links{{0, 0, 1, 0}, {1, 0, 1, 0}}));
    EXPECT_TRUE(LinksOf(b->Node(1)).empty());
}

TEST(CommPlacement, ClosingALineJoinsItsOwnFirstNode)
{
    CommFixture f;
    // The last point repeats node 0, but its neighbour is (10, 10), so it is kept as node 3 and
    // linked to node 0 instead of being dropped.
    TMapComm* ring = f.Line(0, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    ASSERT_EQ(ring->NodesCount(), 4);
    EXPECT_EQ(LinksOf(ring->Node(0)), (Links{{0, 0, 3, 0}}));
    EXPECT_EQ(LinksOf(ring->Node(3)), (Links{{0, 0, 0, 0}}));
}

TEST(CommPlacement, NodeInsertAndDeleteRenumberLinksIntoTheObject)
{
    CommFixture f;
    TMapComm* a = f.Line(0, {{0, 0}, {10, 0}, {20, 0}});
    TMapComm* b = f.Line(0, {{20, 0}, {20, 10}});
    ASSERT_EQ(LinksOf(b->Node(0)), (Links{{0, 0, 2, 0}}));
    // The link in b names its target by index. It has to move from 2 to 3 with this insert and
    // back to 2 when node 0 goes, or it would lead to a different node of a.
    a->InsertNode(1, 5, 5);
    EXPECT_EQ(LinksOf(b->Node(0)), (Links{{0, 0, 3, 0}}));
    a->DeleteNode(0);
    EXPECT_EQ(LinksOf(b->Node(0)), (Links{{0, 0, 2, 0}}));
    // Index 2 is now the joined node at (20, 0) itself, so deleting it takes the link in b away
    // too.
    a->DeleteNode(2);
    EXPECT_TRUE(LinksOf(b->Node(0)).empty());
    // An index past the end is ignored, which leaves the two nodes in place.
    a->DeleteNode(7);
    EXPECT_EQ(a->NodesCount(), 2);
}

// Every node finds its own index after each kind of edit; a node that left
// or belongs elsewhere finds none.
TEST(CommObject, NodesKnowTheirIndexThroughEdits)
{
    CommFixture f;
    TMapComm* a = f.Line(0, {{0, 0}, {10, 0}, {20, 0}});
    TMapComm* b = f.Line(0, {{50, 0}, {50, 10}});
    auto expectIndices = [&](const char* step) {
        SCOPED_TRACE(step);
        for (int k = 0; k < a->NodesCount(); ++k) EXPECT_EQ(a->IndexOfNode(a->Node(k)), k);
        // The node from b sits at index 1 of its own object, and a has a node 1 as well. The
        // lookup must therefore compare the node itself, not just an index that happens to be in
        // range.
        EXPECT_EQ(a->IndexOfNode(b->Node(1)), -1);
        EXPECT_EQ(a->IndexOfNode(nullptr), -1);
    };
    expectIndices("added");
    a->InsertNode(1, 5, 5);
    a->InsertNode(0, -5, 5);
    expectIndices("inserted");
    // The reference keeps the node at (5, 5) alive after its deletion, so the later lookup is
    // given a valid object that has merely left the list.
    const Ref<TMapCommNode> gone(a->Node(2));
    a->DeleteNode(2);
    expectIndices("deleted");
    EXPECT_EQ(a->IndexOfNode(gone.Get()), -1);
    // Dropped again at its neighbour's point.
    EXPECT_EQ(a->InsertNode(1, -5, 5), 1);
    EXPECT_EQ(a->NodesCount(), 4);
    expectIndices("dropped");
    ByteWriter out;
    a->Write(out);
    const std::vector<uint8_t> bytes = out.TakeBytes();
    TMapComm* read = f.Level(0)->CommObject(f.Level(0)->Add());
    // Nodes made by reading need their index just as added ones do. A result of 0 stops the test,
    // since the checks below rely on the four nodes being there.
    ASSERT_NE(read->Read(ByteReader(bytes.data(), bytes.size()), 0), 0u);
    ASSERT_EQ(read->NodesCount(), 4);
    for (int k = 0; k < read->NodesCount(); ++k) EXPECT_EQ(read->IndexOfNode(read->Node(k)), k);
    EXPECT_EQ(read->IndexOfNode(a->Node(0)), -1);
}

TEST(CommObject, BoxFollowsNodesAndSymbol)
{
    CommFixture f;
    const int mark = f.RectangleSymbol(2, 3, 10, 7);  // extent (10 + 2, 7 + 3)
    TMapComm* object = f.Line(0, {});
    EXPECT_EQ(object->Box(), (TBox{0, 0, 0, 0}));
    object->AddNode(5, 8);
    EXPECT_EQ(object->Box(), (TBox{5, 8, 0, 0}));
    object->AddNode(-3, 20);
    object->AddNode(9, 10);
    // Without a symbol the box spans the nodes: x from -3 to 9 and y from 8 to 20 give a corner at
    // (-3, 8) and a size of 12 by 12.
    EXPECT_EQ(object->Box(), (TBox{-3, 8, 12, 12}));
    object->SetMarkIndex(mark);
    // With a symbol the box starts at node 0 and takes the symbol's extent, whatever the other
    // nodes are. Deleting node 0 therefore moves it to the next node, (-3, 20).
    EXPECT_EQ(object->Box(), (TBox{5, 8, 12, 10}));
    object->DeleteNode(0);
    EXPECT_EQ(object->Box(), (TBox{-3, 20, 12, 10}));
    object->SetMarkIndex(mark + 1);
    EXPECT_EQ(object->MarkIndex(), -1);
    // Back to the span of the nodes (-3, 20) and (9, 10). It happens to be 12 by 10 like the
    // symbol, so only the top, 10 instead of 20, shows the change.
    EXPECT_EQ(object->Box(), (TBox{-3, 10, 12, 10}));
}

TEST(CommObject, SymbolIndexSettersKeepOnlyIndicesThatNameASymbol)
{
    CommFixture f;
    const int mark = f.RectangleSymbol(0, 0, 4, 4);
    TMapComm* object = f.Line(0, {{0, 0}, {10, 0}});
    // This one state is a probe: it outlives both fill changes and the valid mark index, and is
    // gone after the mark index falls back to -1.
    object->State()->Store();
    object->SetFillMarkIndex(mark);
    EXPECT_EQ(object->FillMarkIndex(), mark);
    object->SetFillMarkIndex(mark + 1);
    EXPECT_EQ(object->FillMarkIndex(), -1);
    object->SetMarkIndex(mark);
    EXPECT_EQ(object->State()->Count(), 1);
    object->SetMarkIndex(-5);
    EXPECT_EQ(object->MarkIndex(), -1);
    EXPECT_EQ(object->State()->Count(), 0);
}

TEST(CommObject, NodeCountChangesDiscardStates)
{
    CommFixture f;
    TMapComm* object = f.Line(0, {{0, 0}, {10, 0}});
    // Stores one state before the change, so 0 means the change discarded it. The last case gets 1
    // because the one before it left the list empty and an index out of range changes nothing.
    auto storedAfter = [&](auto change) {
        object->State()->Store();
        change();
        return object->State()->Count();
    };
    EXPECT_EQ(storedAfter([&] { object->AddNode(20, 0); }), 0);
    EXPECT_EQ(storedAfter([&] { object->AddNode(20, 0); }), 0);  // dropped again, still discards
    EXPECT_EQ(storedAfter([&] { object->InsertNode(0, -10, 0); }), 0);
    EXPECT_EQ(storedAfter([&] { object->DeleteNode(0); }), 0);
    EXPECT_EQ(storedAfter([&] { object->DeleteNode(9); }), 1);
}

TEST(CommObject, TextIdAndOneSided)
{
    CommFixture f;
    f.Level(1);
    for (int i = 0; i < 13; ++i) f.Line(0, {});
    TMapComm* second = f.Line(1, {});
    f.Line(1, {});
    EXPECT_EQ(f.levels->Layer(0)->CommObject(12)->TextID(), "0/12");
    EXPECT_EQ(second->TextID(), "1/0");
    // The reference lets the object outlive its removal from the layer; with no place left to
    // name, both parts of its ID turn to -1.
    Ref<TMapComm> kept(second);
    f.levels->Layer(1)->Delete(0);
    EXPECT_EQ(kept->TextID(), "-1/-1");

    TMapComm* object = f.levels->Layer(0)->CommObject(0);
    // The extra bit 0x100 shows that the setter touches bit 0 alone: 0x100 becomes 0x101 and then
    // 0x100 again.
    object->SetFlags(0x100);
    object->SetOneSided(true);
    EXPECT_EQ(object->Flags(), 0x101);
    EXPECT_TRUE(object->OneSided());
    object->SetOneSided(false);
    EXPECT_EQ(object->Flags(), 0x100);
}

TEST(CommObject, NewObjectDefaults)
{
    CommFixture f;
    TMapComm* object = f.Line(0, {{1, 2}});
    EXPECT_EQ(object->Color(), 0xFFFFFF);
    EXPECT_EQ(object->Width(), 1);
    EXPECT_EQ(object->CaptionSize(), 16);
    EXPECT_EQ(object->MarkIndex(), -1);
    EXPECT_EQ(object->FillMarkIndex(), -1);
    EXPECT_EQ(object->Params()->Count(), 3);
    const TMapCommNode* node = object->Node(0);
    EXPECT_EQ(node->Flags(), 0x60);
    // Index 0 would name a real layer and object, so -1 stands for none.
    EXPECT_EQ(node->LayerIndex(), -1);
    EXPECT_EQ(node->ObjectIndex(), -1);
    EXPECT_EQ(node->ActiveColor(), 0xFFFFFF);
    EXPECT_EQ(node->PassiveColor(), 0);
    EXPECT_TRUE(f.levels->Layer(0)->Visible());
    EXPECT_FALSE(f.levels->Layer(0)->Hidden());
    EXPECT_EQ(f.levels->Layer(0)->Params()->Count(), 2);
}

}  // namespace
}  // namespace kartolo
