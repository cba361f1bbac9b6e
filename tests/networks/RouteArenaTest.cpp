// The memory of a route search: chunk lists large enough and never shared
// between two live routes, chunks kept while a route holds them, and all of
// it given again once released.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "networks/MapNodesList.h"
#include "networks/MapRouteArena.h"

namespace kartolo {
namespace {

// Stand-ins that are only stored and compared, never followed.
TMapRouteChunk* Marker(uintptr_t block, uintptr_t slot)
{
    return reinterpret_cast<TMapRouteChunk*>((block << 32) | (slot << 7) | 64);
}

TEST(RouteArena, ListsFitTheirCountAndDoNotOverlap)
{
    TMapRouteArena arena;
    // Small ones from shared slabs, the last ones beyond a slab's quarter.
    const std::vector<int32_t> counts = {1, 7, 8, 9, 13, 100, 4096, 16384, 16385, 70000, 9, 64};
    std::vector<TMapRouteChunk**> blocks;
    for (size_t b = 0; b < counts.size(); ++b) {
        int32_t capacity = 0;
        TMapRouteChunk** block = arena.AllocateChunkList(counts[b], capacity);
        EXPECT_GE(capacity, counts[b]);
        EXPECT_LE(capacity, std::max(8, counts[b] * 3 / 2 + 1)) << counts[b];
        // Writing the whole block: past its slab the sanitizer build stops here.
        for (int32_t k = 0; k < capacity; ++k) block[k] = Marker(b, uintptr_t(k));
        blocks.push_back(block);
    }
    for (size_t b = 0; b < counts.size(); ++b)
        for (int32_t k = 0; k < counts[b]; ++k) ASSERT_EQ(blocks[b][k], Marker(b, uintptr_t(k))) << b << " " << k;
}

TEST(RouteArena, ReleasedListsChunksAndRoutesAreGivenAgain)
{
    TMapRouteArena arena;
    int32_t capacity = 0;
    TMapRouteChunk** block = arena.AllocateChunkList(20, capacity);
    arena.ReleaseChunkList(block, capacity);
    int32_t again = 0;
    EXPECT_EQ(arena.AllocateChunkList(capacity - 1, again), block);
    EXPECT_EQ(again, capacity);
    // A list of another size comes from elsewhere.
    int32_t larger = 0;
    EXPECT_NE(arena.AllocateChunkList(capacity + 1, larger), block);

    // A chunk stays while one of its holders is left.
    TMapRouteChunk* chunk = arena.NewChunk();
    EXPECT_EQ(chunk->holders, 1);
    ++chunk->holders;
    arena.DropChunk(chunk);
    TMapRouteChunk* second = arena.NewChunk();
    EXPECT_NE(second, chunk);
    arena.DropChunk(chunk);
    TMapRouteChunk* third = arena.NewChunk();
    EXPECT_EQ(third, chunk);
    EXPECT_EQ(third->holders, 1);
    EXPECT_EQ(third->filled, 0);

    TMapNodesList* route = arena.NewRoute();
    TMapNodesList* other = arena.NewRoute();
    EXPECT_NE(route, other);
    arena.FreeRoute(route);
    TMapNodesList* reused = arena.NewRoute();
    EXPECT_EQ(reused, route);
    EXPECT_EQ(reused->Count(), 0);
    EXPECT_EQ(reused->Last(), nullptr);
    EXPECT_FALSE(reused->Complete());
    EXPECT_EQ(reused->Progress(), 1.0f);
}

}  // namespace
}  // namespace kartolo
