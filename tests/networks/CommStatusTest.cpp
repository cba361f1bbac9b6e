// Stored states: which one is current, and applying one.

#include <gtest/gtest.h>

#include "CommFixture.h"

namespace kartolo {
namespace {

using test::CommFixture;
using namespace CommNodeFlag;

// The members are built in the order they are declared, since object needs valve's index. Two
// states are stored: 0 with valve and both nodes initial, 1 with open and node 1 switched. The
// live object is then put back to the first, so a test starts in state 0.
struct StatusFixture : CommFixture {
    int valve = RectangleSymbol(0, 0, 4, 4);
    int open = RectangleSymbol(0, 0, 8, 8);
    TMapComm* object = Symbol(0, valve, {{0, 0}, {10, 0}});

    StatusFixture()
    {
        object->State()->Store();  // valve, both nodes 0x60
        object->SetMarkIndex(open);
        object->Node(1)->SetFlags(Created | Source | Bound);
        object->State()->Store();  // open, 0x60 and 0x58
        object->SetMarkIndex(valve);
        object->Node(1)->SetFlags(Initial);
    }
};

TEST(CommStatus, CurrentStateLooksOnlyAtTheSwitchedBits)
{
    StatusFixture f;
    TMapCommStatus& state = *f.object->State();
    ASSERT_EQ(state.Count(), 2);
    EXPECT_EQ(state.CurrentState(), 0);
    EXPECT_EQ(state.CurrentMarkIndex(), f.valve);
    f.object->Node(0)->SetFlags(Initial | Active | ReachedAlong | 0x100);
    EXPECT_EQ(state.CurrentState(), 0);
    // Matches state 1 although Created is missing, Active is extra and the object still shows the
    // valve: neither those bits nor the symbol count. With Source alone, below, Bound no longer
    // agrees and no state fits.
    f.object->Node(1)->SetFlags(Source | Bound | Active);
    EXPECT_EQ(state.CurrentState(), 1);
    f.object->Node(1)->SetFlags(Source);
    EXPECT_EQ(state.CurrentState(), -1);
    EXPECT_EQ(state.CurrentMarkIndex(), -1);
    EXPECT_EQ(state.MarkIndex(1), f.open);
    EXPECT_EQ(state.MarkIndex(2), -1);
}

TEST(CommStatus, ApplyingSetsTheSymbolAndTheSwitchedBits)
{
    StatusFixture f;
    // Active and 0x100 lie outside the switched bits and must survive the change. Further down, 5
    // names no state and leaves the symbol as it is.
    f.object->Node(1)->SetFlags(Initial | Active | 0x100);
    f.object->SetStatus(1);
    EXPECT_EQ(f.object->MarkIndex(), f.open);
    EXPECT_EQ(f.object->HSize(), 8);
    EXPECT_EQ(f.object->Node(1)->Flags(), Created | Source | Bound | Active | 0x100);
    EXPECT_EQ(f.object->State()->CurrentState(), 1);
    f.object->SetStatus(5);
    EXPECT_EQ(f.object->MarkIndex(), f.open);
}

// A state whose symbol has gone from the list still switches the nodes, and
// the MarkIndex rule discards every state.
TEST(CommStatus, ApplyingAStateWithoutItsSymbolKeepsTheNodeSwitches)
{
    StatusFixture f;
    f.doc->CommMarks()->Delete(f.open);
    f.object->SetStatus(1);
    EXPECT_EQ(f.object->MarkIndex(), -1);
    EXPECT_EQ(f.object->State()->Count(), 0);
    EXPECT_EQ(f.object->Node(1)->Flags() & Switched, Source | Bound);
}

TEST(CommStatus, DeletingAState)
{
    StatusFixture f;
    TMapCommStatus& state = *f.object->State();
    state.Delete(0);
    // After the first deletion one state is left, at index 0, so 3 names none and is ignored.
    state.Delete(3);
    ASSERT_EQ(state.Count(), 1);
    EXPECT_EQ(state.MarkIndex(0), f.open);
}

}  // namespace
}  // namespace kartolo
