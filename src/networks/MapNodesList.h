#pragma once
// One partial route of a route search: the nodes walked so far from the
// start node, with the figures the search orders and prunes by.  A route
// lives in its search's arena (TMapRouteArena) and goes with the search.
//
// A search copies a route at every link it passes, and most copies differ
// from their parent by a node or two at the end.  So a route is a list of
// shared chunks of nodes: a copy takes its parent's chunks (counting one
// more holder for each), and the route that appends first to a chunk's last
// filled slot writes there; any other holder first copies the chunk's part
// that it sees.  A route never sees past its own count, so what another
// holder writes behind it changes nothing for it.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace kartolo {

class TMapCommNode;
class TMapCommTraces;
class TMapRouteArena;

// Two cache lines of nodes with their holders' count and the slots written.
struct alignas(64) TMapRouteChunk {
    static constexpr int Size = 15;
    int32_t holders = 0;
    int32_t filled = 0;
    TMapCommNode* nodes[Size];
};

class TMapNodesList {
public:
    // The nodes in order, as a range.
    class NodeRange {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = TMapCommNode*;
            using difference_type = std::ptrdiff_t;
            using pointer = TMapCommNode* const*;
            using reference = TMapCommNode* const&;

            Iterator() = default;
            Iterator(TMapRouteChunk* const* chunks, int index) : m_chunks(chunks), m_index(index) {}
            reference operator*() const
            {
                return m_chunks[m_index / TMapRouteChunk::Size]->nodes[m_index % TMapRouteChunk::Size];
            }
            Iterator& operator++()
            {
                ++m_index;
                return *this;
            }
            Iterator operator++(int)
            {
                Iterator was = *this;
                ++m_index;
                return was;
            }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }

        private:
            TMapRouteChunk* const* m_chunks = nullptr;
            int m_index = 0;
        };

        NodeRange(TMapRouteChunk* const* chunks, int count) : m_chunks(chunks), m_count(count) {}
        Iterator begin() const { return {m_chunks, 0}; }
        Iterator end() const { return {m_chunks, m_count}; }
        size_t size() const { return size_t(m_count); }

    private:
        TMapRouteChunk* const* m_chunks;
        int m_count;
    };

    TMapNodesList(const TMapNodesList&) = delete;
    TMapNodesList& operator=(const TMapNodesList&) = delete;

    int Count() const { return m_count; }
    // None outside 0 .. Count() - 1.  The nodes belong to the network.
    TMapCommNode* Node(int index) const;
    NodeRange Nodes() const { return {m_chunks, m_count}; }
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
    int ChunkCount() const { return (m_count + TMapRouteChunk::Size - 1) / TMapRouteChunk::Size; }
    // No nodes and the figures of a fresh route; its chunks must have gone
    // back to the arena.
    void Clear();
    // Every field but Complete, which a new route never inherits.
    void CopyFrom(const TMapNodesList& parent, TMapRouteArena& arena);
    bool HoldsPoint(int32_t x, int32_t y) const;
    // The bit of a point in m_pointBits.
    static uint32_t PointBit(int32_t x, int32_t y);
    bool MayHoldPoint(int32_t x, int32_t y) const;
    // Calls `visit` with each chunk's nodes and their count until it returns true.
    template <typename Visit>
    bool AnyChunk(const Visit& visit) const;
    // Adds the node at the end and brings Length and Progress up to date.
    void Append(TMapCommNode* node, TMapRouteArena& arena);
    // A last chunk this route may write its next node into.
    TMapRouteChunk* WritableTail(TMapRouteArena& arena);

    TMapRouteChunk** m_chunks = nullptr;
    int32_t m_chunkCapacity = 0;
    int32_t m_count = 0;
    TMapCommNode* m_last = nullptr;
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
