/*
 * Hands out route records, node chunks and chunk lists, taking a returned one from a free list
 * before cutting a new one from a slab. A chunk returns to its free list when its last holder
 * drops it, and lists are kept by size class so that a released one fits any request of its class.
 * Slabs are released only with the arena, so a slab never moves or vanishes under a route in use.
 */
#include "networks/MapRouteArena.h"

#include <algorithm>

#include "networks/MapNodesList.h"

namespace kartolo {
namespace {

// A slab of list slots; a list of more than a quarter of that gets a slab of
// its own.
constexpr size_t ListSlabSlots = size_t(1) << 15;
// At 128 bytes a chunk, one slab is 256 KiB.
constexpr size_t ChunkSlabChunks = 2048;
constexpr size_t RouteSlabRoutes = 1024;

}  // namespace

// Defined here because the slab vectors need the complete chunk and route types to destroy their
// arrays, and the header only declares those types.
TMapRouteArena::TMapRouteArena() = default;
TMapRouteArena::~TMapRouteArena() = default;

TMapNodesList* TMapRouteArena::NewRoute()
{
    if (!m_freeRoutes.empty()) {
        TMapNodesList* route = m_freeRoutes.back();
        m_freeRoutes.pop_back();
        return route;
    }
    if (m_routeLeft == 0) {
        // Plain new, because the route's constructor is private and open to this class as a
        // friend, not to make_unique.
        m_routeSlabs.emplace_back(new TMapNodesList[RouteSlabRoutes]);
        m_routeLeft = RouteSlabRoutes;
    }
    // Counts up from the front: 1024 left gives index 0, 1023 left gives index 1.
    return &m_routeSlabs.back()[RouteSlabRoutes - m_routeLeft--];
}

void TMapRouteArena::FreeRoute(TMapNodesList* route)
{
    // Has to come before Clear, which forgets the list without lowering any holder count.
    DropChunks(*route);
    route->Clear();
    m_freeRoutes.push_back(route);
}

TMapRouteChunk* TMapRouteArena::NewChunk()
{
    TMapRouteChunk* chunk = nullptr;
    if (!m_freeChunks.empty()) {
        chunk = m_freeChunks.back();
        m_freeChunks.pop_back();
    } else {
        if (m_chunkLeft == 0) {
            // Node slots start out unset; a route's own count keeps it from reading a slot before
            // it is written.
            m_chunkSlabs.push_back(std::make_unique_for_overwrite<TMapRouteChunk[]>(ChunkSlabChunks));
            m_chunkLeft = ChunkSlabChunks;
        }
        chunk = &m_chunkSlabs.back()[ChunkSlabChunks - m_chunkLeft--];
    }
    // A reused chunk comes back with no holders and its old `filled`, so both are set again.
    chunk->holders = 1;
    chunk->filled = 0;
    return chunk;
}

void TMapRouteArena::DropChunk(TMapRouteChunk* chunk)
{
    if (--chunk->holders == 0) m_freeChunks.push_back(chunk);
}

void TMapRouteArena::DropChunks(TMapNodesList& route)
{
    if (!route.m_chunks) return;
    // The number of chunks follows from m_count, which is therefore reset only afterwards.
    for (int c = 0, chunks = route.ChunkCount(); c < chunks; ++c) DropChunk(route.m_chunks[c]);
    ReleaseChunkList(route.m_chunks, route.m_chunkCapacity);
    route.m_chunks = nullptr;
    route.m_chunkCapacity = 0;
    route.m_count = 0;
    route.m_last = nullptr;
}

size_t TMapRouteArena::SizeClass(int32_t count)
{
    size_t sizeClass = 0;
    while (ClassCapacity(sizeClass) < count) ++sizeClass;
    return sizeClass;
}

int32_t TMapRouteArena::ClassCapacity(size_t sizeClass)
{
    // Even classes double from 8 and odd ones from 12, so a request for 20 lands in class 3 with
    // 24 slots. The cap at INT32_MAX lets the loop in SizeClass end for every count.
    const int64_t base = sizeClass % 2 == 0 ? 8 : 12;
    return int32_t(std::min<int64_t>(base << (sizeClass / 2), INT32_MAX));
}

TMapRouteChunk** TMapRouteArena::AllocateChunkList(int32_t count, int32_t& capacity)
{
    const size_t sizeClass = SizeClass(std::max<int32_t>(count, 1));
    capacity = ClassCapacity(sizeClass);
    if (sizeClass < m_freeLists.size() && !m_freeLists[sizeClass].empty()) {
        TMapRouteChunk** list = m_freeLists[sizeClass].back();
        m_freeLists[sizeClass].pop_back();
        return list;
    }
    const size_t slots = size_t(capacity);
    // Above 8192 slots. The current shared slab keeps its free rest, as m_listFree is not touched.
    if (slots > ListSlabSlots / 4) {
        m_listSlabs.push_back(std::make_unique_for_overwrite<TMapRouteChunk*[]>(slots));
        return m_listSlabs.back().get();
    }
    if (slots > m_listLeft) {
        // The rest of the old slab is too small for this list; it is left.
        m_listSlabs.push_back(std::make_unique_for_overwrite<TMapRouteChunk*[]>(ListSlabSlots));
        m_listFree = m_listSlabs.back().get();
        m_listLeft = ListSlabSlots;
    }
    TMapRouteChunk** list = m_listFree;
    m_listFree += slots;
    m_listLeft -= slots;
    return list;
}

void TMapRouteArena::ReleaseChunkList(TMapRouteChunk** list, int32_t capacity)
{
    // A capacity is exactly its class's size, so the same class is found again.
    const size_t sizeClass = SizeClass(capacity);
    if (sizeClass >= m_freeLists.size()) m_freeLists.resize(sizeClass + 1);
    m_freeLists[sizeClass].push_back(list);
}

}  // namespace kartolo
