#include "networks/MapRouteArena.h"

#include <algorithm>

#include "networks/MapNodesList.h"

namespace kartolo {
namespace {

// Half a megabyte of node slots; a block of more than a quarter of that
// gets a slab of its own.
constexpr size_t NodeSlabSlots = size_t(1) << 16;
constexpr size_t RouteSlabRoutes = 1024;

}  // namespace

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
        m_routeSlabs.emplace_back(new TMapNodesList[RouteSlabRoutes]);
        m_routeLeft = RouteSlabRoutes;
    }
    return &m_routeSlabs.back()[RouteSlabRoutes - m_routeLeft--];
}

void TMapRouteArena::FreeRoute(TMapNodesList* route)
{
    if (route->m_nodes) ReleaseNodes(route->m_nodes, route->m_capacity);
    route->Clear();
    m_freeRoutes.push_back(route);
}

size_t TMapRouteArena::SizeClass(int32_t count)
{
    size_t sizeClass = 0;
    while (ClassCapacity(sizeClass) < count) ++sizeClass;
    return sizeClass;
}

int32_t TMapRouteArena::ClassCapacity(size_t sizeClass)
{
    const int64_t base = sizeClass % 2 == 0 ? 8 : 12;
    return int32_t(std::min<int64_t>(base << (sizeClass / 2), INT32_MAX));
}

TMapCommNode** TMapRouteArena::AllocateNodes(int32_t count, int32_t& capacity)
{
    const size_t sizeClass = SizeClass(std::max<int32_t>(count, 1));
    capacity = ClassCapacity(sizeClass);
    if (sizeClass < m_freeBlocks.size() && !m_freeBlocks[sizeClass].empty()) {
        TMapCommNode** block = m_freeBlocks[sizeClass].back();
        m_freeBlocks[sizeClass].pop_back();
        return block;
    }
    const size_t slots = size_t(capacity);
    if (slots > NodeSlabSlots / 4) {
        m_nodeSlabs.push_back(std::make_unique_for_overwrite<TMapCommNode*[]>(slots));
        return m_nodeSlabs.back().get();
    }
    if (slots > m_nodeLeft) {
        // The rest of the old slab is too small for this block; it is left.
        m_nodeSlabs.push_back(std::make_unique_for_overwrite<TMapCommNode*[]>(NodeSlabSlots));
        m_nodeFree = m_nodeSlabs.back().get();
        m_nodeLeft = NodeSlabSlots;
    }
    TMapCommNode** block = m_nodeFree;
    m_nodeFree += slots;
    m_nodeLeft -= slots;
    return block;
}

void TMapRouteArena::ReleaseNodes(TMapCommNode** block, int32_t capacity)
{
    const size_t sizeClass = SizeClass(capacity);
    if (sizeClass >= m_freeBlocks.size()) m_freeBlocks.resize(sizeClass + 1);
    m_freeBlocks[sizeClass].push_back(block);
}

}  // namespace kartolo
