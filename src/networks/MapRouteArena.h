#pragma once
// The memory of one route search: the records of its partial routes and
// their node sequences, carved out of large slabs.  A search makes tens of
// thousands of routes that mostly live until the search is dropped; one heap
// block each made the search spend a third of its time freeing them, one
// scattered block after another.  Here a removed route's record and node
// block are kept for the next route of a fitting size, and everything goes
// at once with the arena.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kartolo {

class TMapCommNode;
class TMapNodesList;

class TMapRouteArena {
public:
    TMapRouteArena();
    ~TMapRouteArena();
    TMapRouteArena(const TMapRouteArena&) = delete;
    TMapRouteArena& operator=(const TMapRouteArena&) = delete;

    // An empty route with the figures of a fresh one; it lives until it is
    // freed or the arena goes.
    TMapNodesList* NewRoute();
    // Gives the route's record and its node block back for reuse.
    void FreeRoute(TMapNodesList* route);

    // A block of at least `count` node slots (count > 0); its true size goes
    // to `capacity`.
    TMapCommNode** AllocateNodes(int32_t count, int32_t& capacity);
    // `capacity` is what AllocateNodes gave for the block.
    void ReleaseNodes(TMapCommNode** block, int32_t capacity);

private:
    // Block sizes 8, 12, 16, 24, 32, 48 ...: a block wastes at most a third.
    static size_t SizeClass(int32_t count);
    static int32_t ClassCapacity(size_t sizeClass);

    std::vector<std::unique_ptr<TMapCommNode*[]>> m_nodeSlabs;
    TMapCommNode** m_nodeFree = nullptr;
    size_t m_nodeLeft = 0;
    std::vector<std::vector<TMapCommNode**>> m_freeBlocks;

    std::vector<std::unique_ptr<TMapNodesList[]>> m_routeSlabs;
    size_t m_routeLeft = 0;
    std::vector<TMapNodesList*> m_freeRoutes;
};

}  // namespace kartolo
