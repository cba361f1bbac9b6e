#pragma once
// One partial route of a route search: the nodes walked so far from the
// start node, with the figures the search orders and prunes by.

#include <cstdint>
#include <vector>

#include "base/RefCounted.h"

namespace kartolo {

class TMapCommNode;
class TMapCommTraces;

class TMapNodesList : public TRefCounted {
public:
    int Count() const { return int(m_nodes.size()); }
    // None outside 0 .. Count() - 1.  The nodes belong to the network.
    TMapCommNode* Node(int index) const;
    const std::vector<TMapCommNode*>& Nodes() const { return m_nodes; }
    TMapCommNode* Last() const { return m_nodes.empty() ? nullptr : m_nodes.back(); }

    // The distance from the end point beyond which the route is given up.
    int32_t Limit() const { return m_limit; }
    int32_t Percent() const { return m_percent; }
    // From the last checked node to the end point, rounded.
    int32_t Distance() const { return m_distance; }
    int32_t StartDistance() const { return m_startDistance; }
    // The sum of the segment lengths, accumulated in single precision and rounded.
    int32_t Length() const { return m_length; }
    // (StartDistance - Distance) / Length, 1 while the length is 0.
    float Progress() const { return m_progress; }
    TMapCommNode* EndNode() const { return m_endNode; }
    // Reached the end point and was accepted.
    bool Complete() const { return m_complete; }
    // Jumps over links.
    int32_t Transitions() const { return m_transitions; }

    bool Contains(const TMapCommNode* node) const;

private:
    friend class TMapCommTraces;

    // Every field but Complete, which a new route never inherits.
    void CopyFrom(const TMapNodesList& parent);
    bool HoldsPoint(int32_t x, int32_t y) const;
    // Adds the node at the end and brings Length and Progress up to date.
    void Append(TMapCommNode* node);

    std::vector<TMapCommNode*> m_nodes;
    int32_t m_limit = 0;
    int32_t m_percent = 0;
    int32_t m_distance = 0;
    int32_t m_startDistance = 0;
    int32_t m_length = 0;
    // The single-precision running sum Length is rounded from.
    float m_lengthSum = 0;
    float m_progress = 1.0f;
    TMapCommNode* m_endNode = nullptr;
    bool m_complete = false;
    int32_t m_transitions = 0;
};

}  // namespace kartolo
