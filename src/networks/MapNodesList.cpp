/*
 * Grows, copies and searches partial routes whose nodes sit in chunks counted by their holders. A
 * copy only takes a further hold on its parent's chunks; nodes are copied later, in WritableTail,
 * when an append finds the next slot taken by another holder. Membership checks ask a 256-bit
 * filter of points first and walk the chunks only when the bit is set. The arena passed in must be
 * the one the route's chunks came from, since dropped chunks and lists go onto its free lists.
 */
#include "networks/MapNodesList.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/SafeMath.h"
#include "networks/MapCommNode.h"
#include "networks/MapRouteArena.h"

namespace kartolo {

// Two 4-byte counters and 15 pointers of 8 bytes make exactly 128; a sixteenth pointer would push
// the aligned size to 192.
static_assert(sizeof(TMapRouteChunk) == 128, "a chunk fills two cache lines");

TMapCommNode* TMapNodesList::Node(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    // Every chunk before the last is full, so plain division finds the place: node 17 is slot 2 of
    // chunk 1.
    return m_chunks[index / TMapRouteChunk::Size]->nodes[index % TMapRouteChunk::Size];
}

uint32_t TMapNodesList::PointBit(int32_t x, int32_t y)
{
    // Unsigned products wrap by definition, so negative coordinates are fine. The last shift keeps
    // the top 8 bits, a number from 0 to 255 that fits the four 64-bit words.
    const uint32_t mixed = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
    return (mixed ^ (mixed >> 15)) * 0x2C1B3C6Du >> 24;
}

bool TMapNodesList::MayHoldPoint(int32_t x, int32_t y) const
{
    // Bit 200 is bit 8 of word 3. A set bit may stem from another point with the same hash, so
    // callers must still look at the nodes; a clear bit settles the matter.
    const uint32_t bit = PointBit(x, y);
    return (m_pointBits[bit / 64] >> (bit % 64) & 1) != 0;
}

template <typename Visit>
bool TMapNodesList::AnyChunk(const Visit& visit) const
{
    // The count is cut to what this route sees, as a shared tail may hold another holder's nodes
    // behind it: 32 nodes are visited as 15, 15 and 2.
    for (int c = 0, left = m_count; left > 0; ++c, left -= TMapRouteChunk::Size)
        if (visit(m_chunks[c]->nodes, std::min(left, TMapRouteChunk::Size))) return true;
    return false;
}

// A node of the route lies at a point the route holds.
bool TMapNodesList::Contains(const TMapCommNode* node) const
{
    if (!MayHoldPoint(node->X(), node->Y())) return false;
    return AnyChunk([node](TMapCommNode* const* nodes, int count) {
        return std::find(nodes, nodes + count, node) != nodes + count;
    });
}

// Compares coordinates rather than pointers, so a different node at the same point counts too.
bool TMapNodesList::HoldsPoint(int32_t x, int32_t y) const
{
    if (!MayHoldPoint(x, y)) return false;
    return AnyChunk([x, y](TMapCommNode* const* nodes, int count) {
        return std::any_of(nodes, nodes + count, [x, y](const TMapCommNode* n) { return n->X() == x && n->Y() == y; });
    });
}

void TMapNodesList::Clear()
{
    m_chunks = nullptr;
    m_chunkCapacity = 0;
    m_count = 0;
    m_last = nullptr;
    m_limit = m_percent = m_distance = m_startDistance = m_length = 0;
    m_lengthSum = 0;
    m_progress = 1.0f;
    m_transitions = 0;
    m_endNode = nullptr;
    m_complete = false;
    std::fill(std::begin(m_pointBits), std::end(m_pointBits), 0);
}

// The copy holds its parent's chunks, with room for a few more.
void TMapNodesList::CopyFrom(const TMapNodesList& parent, TMapRouteArena& arena)
{
    // The parent must be another route: dropping the chunks first would empty a route copied onto
    // itself.
    arena.DropChunks(*this);
    const int chunks = parent.ChunkCount();
    m_chunks = arena.AllocateChunkList(chunks + 2, m_chunkCapacity);
    std::copy_n(parent.m_chunks, chunks, m_chunks);
    // The raised count is what tells WritableTail that a chunk is shared.
    for (int c = 0; c < chunks; ++c) ++m_chunks[c]->holders;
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

TMapRouteChunk* TMapNodesList::WritableTail(TMapRouteArena& arena)
{
    const int chunks = ChunkCount();
    // With 32 nodes there are 3 chunks and 2 used slots in the last. With 30, or none, this gives
    // 15, and a new chunk is needed.
    const int used = m_count - (chunks - 1) * TMapRouteChunk::Size;
    if (chunks > 0 && used < TMapRouteChunk::Size) {
        TMapRouteChunk* tail = m_chunks[chunks - 1];
        // The next slot is free, or only this route still sees the chunk.
        if (tail->filled == used || tail->holders == 1) return tail;
        // Another holder has written the next slot: if two routes see 2 nodes and one appends,
        // `filled` is 3 while the other still uses 2, so the other branches off here.
        TMapRouteChunk* own = arena.NewChunk();
        std::copy_n(tail->nodes, used, own->nodes);
        own->filled = used;
        arena.DropChunk(tail);
        m_chunks[chunks - 1] = own;
        return own;
    }
    // A full list of 8 asks for 13 slots and gets 16, the next list size.
    if (chunks == m_chunkCapacity) {
        // Grown by half again, as a vector would.
        int32_t capacity = 0;
        TMapRouteChunk** list = arena.AllocateChunkList(ClampToInt32(int64_t(chunks) * 3 / 2 + 1), capacity);
        std::copy_n(m_chunks, chunks, list);
        if (m_chunks) arena.ReleaseChunkList(m_chunks, m_chunkCapacity);
        m_chunks = list;
        m_chunkCapacity = capacity;
    }
    TMapRouteChunk* fresh = arena.NewChunk();
    m_chunks[chunks] = fresh;
    return fresh;
}

// Adding one segment to the single-precision sum gives the same Length as
// summing the whole route again, in the same order.
void TMapNodesList::Append(TMapCommNode* node, TMapRouteArena& arena)
{
    if (const TMapCommNode* last = Last()) {
        // Widened before subtracting, so far-apart coordinates cannot overflow 32 bits.
        const double dx = double(node->X()) - last->X(), dy = double(node->Y()) - last->Y();
        m_lengthSum = float(double(m_lengthSum) + std::sqrt(dx * dx + dy * dy));
    }
    // Must run before the count goes up, because it works out the used slots from the old count.
    TMapRouteChunk* tail = WritableTail(arena);
    const int slot = m_count % TMapRouteChunk::Size;
    tail->nodes[slot] = node;
    // Marks the slot as taken, so a copy sharing the chunk will not write over it.
    tail->filled = slot + 1;
    ++m_count;
    m_last = node;
    const uint32_t bit = PointBit(node->X(), node->Y());
    m_pointBits[bit / 64] |= uint64_t(1) << (bit % 64);
    m_length = TruncToInt32(std::round(double(m_lengthSum)));
    // Distance is used as it stands; appending does not refresh it. StartDistance 100, Distance 40
    // and Length 80 give 60 / 80 = 0.75.
    m_progress = m_length == 0 ? 1.0f : float((double(m_startDistance) - m_distance) / double(float(m_length)));
}

}  // namespace kartolo
