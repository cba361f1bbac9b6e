#include "networks/MapNodesList.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/SafeMath.h"
#include "networks/MapCommNode.h"
#include "networks/MapRouteArena.h"

namespace kartolo {

TMapCommNode* TMapNodesList::Node(int index) const
{
    return index >= 0 && index < Count() ? m_nodes[index] : nullptr;
}

uint32_t TMapNodesList::PointBit(int32_t x, int32_t y)
{
    const uint32_t mixed = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
    return (mixed ^ (mixed >> 15)) * 0x2C1B3C6Du >> 24;
}

bool TMapNodesList::MayHoldPoint(int32_t x, int32_t y) const
{
    const uint32_t bit = PointBit(x, y);
    return (m_pointBits[bit / 64] >> (bit % 64) & 1) != 0;
}

// A node of the route lies at a point the route holds.
bool TMapNodesList::Contains(const TMapCommNode* node) const
{
    if (!MayHoldPoint(node->X(), node->Y())) return false;
    const auto nodes = Nodes();
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

void TMapNodesList::Clear()
{
    m_nodes = nullptr;
    m_last = nullptr;
    m_count = m_capacity = 0;
    m_limit = m_percent = m_distance = m_startDistance = m_length = 0;
    m_lengthSum = 0;
    m_progress = 1.0f;
    m_transitions = 0;
    m_endNode = nullptr;
    m_complete = false;
    std::fill(std::begin(m_pointBits), std::end(m_pointBits), 0);
}

// A copy is made to grow: room for a few more nodes spares the search a
// second block on its first appends.
void TMapNodesList::CopyFrom(const TMapNodesList& parent, TMapRouteArena& arena)
{
    if (m_nodes) arena.ReleaseNodes(m_nodes, m_capacity);
    m_nodes = arena.AllocateNodes(parent.m_count + 8, m_capacity);
    std::copy_n(parent.m_nodes, parent.m_count, m_nodes);
    m_count = parent.m_count;
    m_last = parent.m_last;
    m_limit = parent.m_limit;
    m_percent = parent.m_percent;
    m_distance = parent.m_distance;
    m_startDistance = parent.m_startDistance;
    m_length = parent.m_length;
    m_lengthSum = parent.m_lengthSum;
    m_progress = parent.m_progress;
    m_endNode = parent.m_endNode;
    m_complete = false;
    m_transitions = parent.m_transitions;
    std::copy(std::begin(parent.m_pointBits), std::end(parent.m_pointBits), m_pointBits);
}

bool TMapNodesList::HoldsPoint(int32_t x, int32_t y) const
{
    if (!MayHoldPoint(x, y)) return false;
    const auto nodes = Nodes();
    return std::any_of(nodes.begin(), nodes.end(), [x, y](const TMapCommNode* n) { return n->X() == x && n->Y() == y; });
}

// Adding one segment to the single-precision sum gives the same Length as
// summing the whole route again, in the same order.
void TMapNodesList::Append(TMapCommNode* node, TMapRouteArena& arena)
{
    if (const TMapCommNode* last = Last()) {
        const double dx = double(node->X()) - last->X(), dy = double(node->Y()) - last->Y();
        m_lengthSum = float(double(m_lengthSum) + std::sqrt(dx * dx + dy * dy));
    }
    if (m_count == m_capacity) {
        // Grown by half again, as a vector would, so that a long walk moves
        // its nodes a few times only.
        int32_t capacity = 0;
        TMapCommNode** nodes = arena.AllocateNodes(ClampToInt32(int64_t(m_count) * 3 / 2 + 1), capacity);
        std::copy_n(m_nodes, m_count, nodes);
        if (m_nodes) arena.ReleaseNodes(m_nodes, m_capacity);
        m_nodes = nodes;
        m_capacity = capacity;
    }
    m_nodes[m_count++] = node;
    m_last = node;
    const uint32_t bit = PointBit(node->X(), node->Y());
    m_pointBits[bit / 64] |= uint64_t(1) << (bit % 64);
    m_length = TruncToInt32(std::round(double(m_lengthSum)));
    m_progress = m_length == 0 ? 1.0f : float((double(m_startDistance) - m_distance) / double(float(m_length)));
}

}  // namespace kartolo
