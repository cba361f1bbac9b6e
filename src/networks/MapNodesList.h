#pragma once
// One partial route of a route search: the nodes walked so far from the
// start node, with the figures the search orders and prunes by.  A route
// lives in its search's arena (TMapRouteArena) and goes with the search.

#include <cstdint>
#include <span>

namespace kartolo {

class TMapCommNode;
class TMapCommTraces;
class TMapRouteArena;

class TMapNodesList {
public:
    TMapNodesList(const TMapNodesList&) = delete;
    TMapNodesList& operator=(const TMapNodesList&) = delete;

    int Count() const { return m_count; }
    // None outside 0 .. Count() - 1.  The nodes belong to the network.
    TMapCommNode* Node(int index) const;
    std::span<TMapCommNode* const> Nodes() const { return {m_nodes, size_t(m_count)}; }
    TMapCommNode* Last() const { return m_last; }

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
    friend class TMapRouteArena;

    TMapNodesList() = default;
    // No nodes and the figures of a fresh route; the node block must have
    // gone back to the arena.
    void Clear();
    // Every field but Complete, which a new route never inherits.
    void CopyFrom(const TMapNodesList& parent, TMapRouteArena& arena);
    bool HoldsPoint(int32_t x, int32_t y) const;
    // The bit of a point in m_pointBits.
    static uint32_t PointBit(int32_t x, int32_t y);
    bool MayHoldPoint(int32_t x, int32_t y) const;
    // Adds the node at the end and brings Length and Progress up to date.
    void Append(TMapCommNode* node, TMapRouteArena& arena);

    TMapCommNode** m_nodes = nullptr;
    // Kept apart from the block: a fresh copy's block is still being
    // written when the node after it is appended.
    TMapCommNode* m_last = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    int32_t m_limit = 0;
    int32_t m_percent = 0;
    int32_t m_distance = 0;
    int32_t m_startDistance = 0;
    int32_t m_length = 0;
    // The single-precision running sum Length is rounded from.
    float m_lengthSum = 0;
    float m_progress = 1.0f;
    int32_t m_transitions = 0;
    TMapCommNode* m_endNode = nullptr;
    bool m_complete = false;
    // One bit set for the point of every node: most checks ask about a
    // point the route has not been to, and a clear bit answers them
    // without a walk over the nodes.
    uint64_t m_pointBits[4] = {};
};

}  // namespace kartolo
