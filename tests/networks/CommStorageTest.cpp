// Network objects and nodes kept in their level's storage: they keep their
// addresses through edits, outlive their object, level and document while a
// host holds them, and their slots are given back (and, under the address
// checker, fenced off) once the last reference goes.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CommFixture.h"
#include "model/ObjectArena.h"
#include "networks/MapCommStatus.h"
#include "support/AddressChecker.h"

namespace kartolo {
namespace {

using test::CommFixture;
using test::Fenced;
using test::Open;

const std::string kLongName = "a name far longer than the twelve bytes kept in place";

TEST(CommStorage, ObjectsAndNodesKeepTheirAddressesThroughEdits)
{
    CommFixture f;
    TMapComms* level = f.Level(0);
    std::vector<TMapComm*> objects;
    std::vector<TMapCommNode*> nodes;
    std::vector<int32_t> nodeX;
    std::mt19937 random(7);
    // Object 0 takes the node edits; the others come and go around it.
    TMapComm* edited = level->CommObject(level->Add());
    objects.push_back(edited);
    // Odd steps insert or delete whole objects, even steps edit the nodes of object 0. The vectors
    // repeat each change by hand, so at the end they hold the address every survivor had when it
    // was made, to be compared with what the level now gives.
    for (int step = 0; step < 2000; ++step) {
        if (step % 2) {
            const int count = level->Count();
            if (count > 1 && random() % 3 == 0) {
                // Gives 1 to count - 1, so the edited object at index 0 is not deleted. The
                // insertion below likewise starts at 1, where at == count appends.
                const int gone = 1 + int(random() % uint32_t(count - 1));
                level->Delete(gone);
                objects.erase(objects.begin() + gone);
            } else {
                const int at = 1 + int(random() % uint32_t(count));
                level->Insert(at);
                level->CommObject(at)->Params()->SetText(CommObjectParam::ObjectName, kLongName + std::to_string(step));
                objects.insert(objects.begin() + at, level->CommObject(at));
            }
            continue;
        }
        const int count = edited->NodesCount();
        // Runs from 0 to count, the end being a valid place to insert. For deletion that last
        // value would name no node, so at % count folds it back to 0.
        const int at = count ? int(random() % uint32_t(count + 1)) : 0;
        if (count > 0 && random() % 3 == 0) {
            edited->DeleteNode(at % count);
            nodes.erase(nodes.begin() + at % count);
            nodeX.erase(nodeX.begin() + at % count);
        } else {
            // Every node at a point of its own, so that none is dropped.
            ASSERT_EQ(edited->InsertNode(at, step * 10, -step), at);
            nodes.insert(nodes.begin() + at, edited->Node(at));
            nodeX.insert(nodeX.begin() + at, step * 10);
        }
    }
    ASSERT_EQ(level->Count(), int(objects.size()));
    for (int i = 0; i < level->Count(); ++i) ASSERT_EQ(level->CommObject(i), objects[size_t(i)]) << i;
    ASSERT_EQ(edited->NodesCount(), int(nodes.size()));
    for (int k = 0; k < edited->NodesCount(); ++k) {
        ASSERT_EQ(edited->Node(k), nodes[size_t(k)]) << k;
        EXPECT_EQ(edited->Node(k)->X(), nodeX[size_t(k)]) << k;
        EXPECT_EQ(edited->IndexOfNode(nodes[size_t(k)]), k) << k;
    }
}

TEST(CommStorage, HeldObjectsAndNodesOutliveTheirDocument)
{
    const size_t before = TObjectArena::AllReservedBytes();
    Ref<TMapComm> heldObject;
    Ref<TMapCommStatus> heldStates;
    Ref<TMapCommNode> heldNode, leftNode;
    // Plain addresses that hold no reference. After the block they are handed to Fenced and not
    // read through.
    TMapCommNode* droppedNode;
    TMapComm* droppedObject;
    int mark = -1;
    {
        CommFixture f;
        mark = f.RectangleSymbol(0, 0, 10, 10);
        for (int i = 0; i < 40; ++i) f.Line(0, {{i * 100, 0}, {i * 100 + 50, 0}, {i * 100 + 50, 50}});
        TMapComm* symbol = f.Symbol(0, mark, {{5000, 0}, {5000, 20}, {5000, 40}});
        symbol->Node(1)->SetFlag(CommNodeFlag::Source, true);
        symbol->State()->Store();
        // Just the states are held here, not the symbol object. They keep their object alive all
        // the same: after the block Owner() still answers with its three nodes.
        heldStates = Ref<TMapCommStatus>(symbol->State());

        TMapComm* line = f.levels->Layer(0)->CommObject(3);
        line->Params()->SetText(CommObjectParam::ObjectName, kLongName);
        line->Node(1)->AddLink({0, 4, 0, LinkFeed});
        heldObject = Ref<TMapComm>(line);
        heldNode = Ref<TMapCommNode>(f.levels->Layer(0)->CommObject(5)->Node(2));
        TMapComm* shortened = f.levels->Layer(0)->CommObject(6);
        leftNode = Ref<TMapCommNode>(shortened->Node(0));
        shortened->DeleteNode(0);
        // With the old first node gone from the object, this is the node that was second. Nobody
        // holds it, unlike the deleted one, which lives on through leftNode without an owner.
        droppedNode = shortened->Node(0);
        droppedObject = f.levels->Layer(0)->CommObject(7);
        EXPECT_EQ(leftNode->Owner(), nullptr);
        EXPECT_EQ(leftNode->RefCount(), 1);
    }
    // The arena stays for the held ones; what nobody holds is gone.
    EXPECT_TRUE(Fenced(droppedNode));
    EXPECT_TRUE(Fenced(droppedObject));
    EXPECT_TRUE(Open(heldNode.Get()));

    EXPECT_EQ(heldObject->Level(), nullptr);
    EXPECT_EQ(heldObject->RefCount(), 1);
    ASSERT_EQ(heldObject->NodesCount(), 3);
    EXPECT_EQ(heldObject->Node(2)->Y(), 50);
    EXPECT_EQ(heldObject->Node(1)->Owner(), heldObject.Get());
    ASSERT_GE(heldObject->Node(1)->LinksCount(), 1);
    EXPECT_EQ(heldObject->Node(1)->Links().back(), (TMapCommLink{0, 4, 0, LinkFeed}));
    EXPECT_EQ(heldObject->Params()->GetText(CommObjectParam::ObjectName), kLongName);
    // Still editable without its level.
    heldObject->AddNode(900, 900);
    EXPECT_EQ(heldObject->NodesCount(), 4);
    // The box reads left, top, width, height: x from 300 to 900 gives 300 and 900 - 300 = 600, y
    // from 0 to 900 gives 0 and 900.
    EXPECT_EQ(heldObject->Box(), (TBox{300, 0, 600, 900}));

    EXPECT_EQ(heldNode->Owner(), nullptr);
    EXPECT_EQ(heldNode->X(), 550);
    EXPECT_EQ(heldNode->Y(), 50);
    EXPECT_EQ(heldNode->RefCount(), 1);
    EXPECT_EQ(leftNode->X(), 600);

    ASSERT_EQ(heldStates->Count(), 1);
    // A stored state is a flat list: the symbol's index, then one flags value per node in node
    // order.
    EXPECT_EQ(*heldStates->Item(0), (std::vector<int32_t>{mark, CommNodeFlag::Initial,
                                                           CommNodeFlag::Initial | CommNodeFlag::Source,
                                                           CommNodeFlag::Initial}));
    EXPECT_EQ(heldStates->Owner()->NodesCount(), 3);

    // Taken before the reset, since the object cannot be asked afterwards. Dropping the last
    // reference to the object gives up its nodes with it.
    TMapCommNode* firstNode = heldObject->Node(0);
    heldObject.Reset();
    EXPECT_TRUE(Fenced(firstNode));
    heldNode.Reset();
    leftNode.Reset();
    // heldStates still keeps its object, and with it the arena, so the total cannot be back at its
    // old value yet.
    EXPECT_NE(TObjectArena::AllReservedBytes(), before);
    heldStates.Reset();
    // The last holder took the arena with it.
    EXPECT_EQ(TObjectArena::AllReservedBytes(), before);
}

TEST(CommStorage, ALevelGivesBackItsStorageAsAWhole)
{
    const size_t before = TObjectArena::AllReservedBytes();
    {
        CommFixture f;
        for (int i = 0; i < 1000; ++i) f.Line(0, {{i * 10, 0}, {i * 10, 10}, {i * 10 + 5, 10}});
        // A lower bound, 1000 objects with three nodes each; the arena may reserve more than it
        // hands out.
        EXPECT_GE(TObjectArena::AllReservedBytes() - before, 1000 * (sizeof(TMapComm) + 3 * sizeof(TMapCommNode)));
    }
    EXPECT_EQ(TObjectArena::AllReservedBytes(), before);
}

// Nodes placed and deleted over and over take their place again: a level's
// storage follows what it holds, not how often it changed.
TEST(CommStorage, RepeatedNodeEditsReuseTheirPlace)
{
    CommFixture f;
    TMapComm* line = f.Line(0, {{0, 0}, {10, 0}});
    // Meets the first line at (10, 0), which gives that line's node 1 one plain link. The edits
    // below must leave it in place.
    f.Line(0, {{5, 5}, {10, 0}});
    // Adds a node and a link at the end and takes both off again, so a round leaves the line with
    // two nodes and node 1 with its one link.
    auto edit = [&](int round) {
        line->AddNode(20 + round % 7, 30);
        line->DeleteNode(line->NodesCount() - 1);
        line->Node(1)->AddLink({0, 1, 0, LinkPlain});
        line->Node(1)->DeleteLink(line->Node(1)->LinksCount() - 1);
    };
    for (int round = 0; round < 200; ++round) edit(round);
    // The first 200 rounds let the storage reach its steady size; from then on 20000 more may not
    // add a byte.
    const size_t settled = TObjectArena::AllReservedBytes();
    for (int round = 0; round < 20000; ++round) edit(round);
#ifndef KARTOLO_TEST_ASAN
    EXPECT_EQ(TObjectArena::AllReservedBytes(), settled);
#else
    (void)settled;  // nothing is reused under the checker
#endif
    EXPECT_EQ(line->NodesCount(), 2);
    EXPECT_EQ(line->Node(1)->Links().size(), 1u);
}

}  // namespace
}  // namespace kartolo
