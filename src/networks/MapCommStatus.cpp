/*
 * Keeps snapshots of one network object's mark index and node flags as equal-length records in a
 * flat word array. Store appends a record from the owner as it stands, CurrentState compares the
 * records with the nodes' live flags, and Apply writes one back. The owner also supplies the arena
 * and the reference count. The record length follows from the owner's node count, so its nodes
 * must be in place before Read.
 */
#include "networks/MapCommStatus.h"

#include <algorithm>
#include <vector>

#include "base/Chunk.h"
#include "networks/MapComm.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommTags.h"

namespace kartolo {

TMapCommStatus::~TMapCommStatus() { m_words.Release(Arena()); }

uint32_t TMapCommStatus::AddRef() { return m_owner->AddRef(); }

uint32_t TMapCommStatus::Release() { return m_owner->Release(); }

TObjectArena* TMapCommStatus::Arena() const { return m_owner->Arena(); }

int TMapCommStatus::NodesCount() const { return m_owner->NodesCount(); }

std::optional<TMapCommStatus::Record> TMapCommStatus::Item(int index) const
{
    // The record is a view into m_words, not a copy, so it must not be kept across Store, Delete,
    // Clear or Read.
    if (index < 0 || index >= Count()) return std::nullopt;
    return Record(Words(index), m_width);
}

int32_t TMapCommStatus::MarkIndex(int index) const
{
    return index >= 0 && index < Count() ? Words(index)[0] : -1;
}

int TMapCommStatus::CurrentState() const
{
    const int nodes = NodesCount();
    // Records of another length cannot be matched node by node. For an object without nodes the
    // width is 1 and the first record, if there is one, agrees at once.
    if (m_width != uint32_t(nodes) + 1) return -1;
    for (int i = 0; i < Count(); ++i) {
        const int32_t* record = Words(i);
        bool agrees = true;
        for (int k = 0; k < nodes && agrees; ++k)
            agrees = ((record[k + 1] ^ m_owner->Node(k)->Flags()) & CommNodeFlag::Switched) == 0;
        if (agrees) return i;
    }
    return -1;
}

void TMapCommStatus::Store()
{
    const uint32_t width = uint32_t(NodesCount()) + 1;
    // Every change of the node count clears the list, so a record of another
    // length can only come from a list read for other nodes: it starts anew.
    if (m_count && width != m_width) Clear();
    m_width = width;
    m_words.Insert(Arena(), m_words.size(), m_owner->MarkIndex());
    for (int k = 0; k < NodesCount(); ++k) m_words.Insert(Arena(), m_words.size(), m_owner->Node(k)->Flags());
    ++m_count;
}

void TMapCommStatus::Apply(int index)
{
    if (index < 0 || index >= Count()) return;
    // A symbol index that names no symbol discards every state, this one
    // included; the user still asked for its node switches, so they are kept aside.
    const std::vector<int32_t> record(Words(index), Words(index) + m_width);
    m_owner->SetMarkIndex(record[0]);
    const int nodes = std::min(NodesCount(), int(record.size()) - 1);
    for (int k = 0; k < nodes; ++k) {
        TMapCommNode* node = m_owner->Node(k);
        // Bits outside Switched stay as the node has them: flags 0x61 with a stored 0x28 keep 0x41
        // and become 0x69.
        node->SetFlags((node->Flags() & ~CommNodeFlag::Switched) | (record[size_t(k) + 1] & CommNodeFlag::Switched));
    }
}

void TMapCommStatus::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    // Each erase moves the later words down, so the same position is erased again: with width 3,
    // state 1 goes by erasing word 3 three times.
    for (uint32_t w = 0; w < m_width; ++w) m_words.Erase(size_t(index) * m_width);
    --m_count;
}

void TMapCommStatus::Clear()
{
    m_words.Release(Arena());
    m_count = 0;
}

size_t TMapCommStatus::Read(const ByteReader& in, size_t offset)
{
    Clear();
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != CommTag::States) return chunk->End();
    ByteReader r = PayloadReader(in, *chunk);
    const size_t words = size_t(NodesCount()) + 1;
    int32_t count = 0;
    // Dividing what remains, instead of multiplying the count, avoids overflow and bounds the
    // allocation. With 2 nodes a record takes 12 bytes, so 30 remaining bytes admit at most 2
    // records. A refused count leaves the list empty, but the caller can still go on after the
    // chunk.
    if (!r.ReadI32(count) || count < 0 || size_t(count) > r.Remaining() / (4 * words)) return chunk->End();
    m_width = uint32_t(words);
    m_count = uint32_t(count);
    m_words.Assign(Arena(), nullptr, size_t(count) * words);
    for (int32_t& word : m_words) r.ReadI32(word);
    return chunk->End();
}

bool TMapCommStatus::HoldsRecords(const ByteReader& in, size_t offset)
{
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk || chunk->tag != CommTag::States) return false;
    ByteReader r = PayloadReader(in, *chunk);
    int32_t count = 0;
    return r.ReadI32(count) && count > 0;
}

void TMapCommStatus::WriteEmpty(ByteWriter& out)
{
    ChunkScope states(out, CommTag::States);
    out.WriteI32(0);
}

void TMapCommStatus::Write(ByteWriter& out) const
{
    ChunkScope states(out, CommTag::States);
    // The width is not stored; Read derives it from the node count.
    out.WriteI32(Count());
    for (int32_t word : m_words) out.WriteI32(word);
}

}  // namespace kartolo
