#pragma once
// The memory of one route search: the records of its partial routes, the
// chunks of nodes they share and the lists of those chunks, carved out of
// large slabs.  A search makes tens of thousands of routes that mostly live
// until the search is dropped; one heap block each made the search spend a
// third of its time freeing them, one scattered block after another.  Here
// what a removed route held is kept for the next route, and everything goes
// at once with the arena.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kartolo {

struct TMapRouteChunk;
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
    // Gives the route's record back for reuse, and its chunks once no other
    // route holds them.
    void FreeRoute(TMapNodesList* route);

    // An empty chunk with one holder.
    TMapRouteChunk* NewChunk();
    // One holder fewer; the chunk is kept for reuse when none is left.
    void DropChunk(TMapRouteChunk* chunk);
    // Drops every chunk of the route and gives its list back.
    void DropChunks(TMapNodesList& route);

    // A list of at least `count` chunk slots (count > 0); its true size goes
    // to `capacity`.
    TMapRouteChunk** AllocateChunkList(int32_t count, int32_t& capacity);
    // `capacity` is what AllocateChunkList gave for the list.
    void ReleaseChunkList(TMapRouteChunk** list, int32_t capacity);

private:
    // List sizes 8, 12, 16, 24, 32, 48 ...: a list wastes at most a third.
    static size_t SizeClass(int32_t count);
    static int32_t ClassCapacity(size_t sizeClass);

    std::vector<std::unique_ptr<TMapRouteChunk*[]>> m_listSlabs;
    TMapRouteChunk** m_listFree = nullptr;
    size_t m_listLeft = 0;
    std::vector<std::vector<TMapRouteChunk**>> m_freeLists;

    std::vector<std::unique_ptr<TMapRouteChunk[]>> m_chunkSlabs;
    size_t m_chunkLeft = 0;
    std::vector<TMapRouteChunk*> m_freeChunks;

    std::vector<std::unique_ptr<TMapNodesList[]>> m_routeSlabs;
    size_t m_routeLeft = 0;
    std::vector<TMapNodesList*> m_freeRoutes;
};

}  // namespace kartolo
