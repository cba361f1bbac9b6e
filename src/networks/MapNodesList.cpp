#include "networks/MapNodesList.h"

#include <algorithm>
#include <cmath>

#include "base/SafeMath.h"
#include "networks/MapCommNode.h"

namespace kartolo {

TMapCommNode* TMapNodesList::Node(int index) const
{
    return index >= 0 && index < Count() ? m_nodes[size_t(index)] : nullptr;
}

bool TMapNodesList::Contains(const TMapCommNode* node) const
{
    return std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end();
}

// A copy is made to grow: room for a few more nodes spares the search a
// second allocation on its first appends.
void TMapNodesList::CopyFrom(const TMapNodesList& parent)
{
    m_nodes.clear();
    m_nodes.reserve(parent.m_nodes.size() + 8);
    m_nodes.insert(m_nodes.end(), parent.m_nodes.begin(), parent.m_nodes.end());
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
}

bool TMapNodesList::HoldsPoint(int32_t x, int32_t y) const
{
    return std::any_of(m_nodes.begin(), m_nodes.end(), [x, y](const TMapCommNode* n) { return n->X() == x && n->Y() == y; });
}

// Adding one segment to the single-precision sum gives the same Length as
// summing the whole route again, in the same order.
void TMapNodesList::Append(TMapCommNode* node)
{
    if (const TMapCommNode* last = Last()) {
        const double dx = double(node->X()) - last->X(), dy = double(node->Y()) - last->Y();
        m_lengthSum = float(double(m_lengthSum) + std::sqrt(dx * dx + dy * dy));
    }
    m_nodes.push_back(node);
    m_length = TruncToInt32(std::round(double(m_lengthSum)));
    m_progress = m_length == 0 ? 1.0f : float((double(m_startDistance) - m_distance) / double(float(m_length)));
}

}  // namespace kartolo
