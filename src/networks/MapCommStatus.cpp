#include "networks/MapCommStatus.h"

#include <algorithm>

#include "base/Chunk.h"
#include "networks/MapComm.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommTags.h"

namespace kartolo {

int TMapCommStatus::NodesCount() const { return m_owner ? m_owner->NodesCount() : 0; }

const TMapCommStatus::Record* TMapCommStatus::Item(int index) const
{
    return index >= 0 && index < Count() ? &m_records[size_t(index)] : nullptr;
}

int32_t TMapCommStatus::MarkIndex(int index) const
{
    const Record* record = Item(index);
    return record ? (*record)[0] : -1;
}

int TMapCommStatus::CurrentState() const
{
    if (!m_owner) return -1;
    const int nodes = NodesCount();
    for (int i = 0; i < Count(); ++i) {
        const Record& record = m_records[size_t(i)];
        if (int(record.size()) != nodes + 1) continue;
        bool agrees = true;
        for (int k = 0; k < nodes && agrees; ++k)
            agrees = ((record[size_t(k) + 1] ^ m_owner->Node(k)->Flags()) & CommNodeFlag::Switched) == 0;
        if (agrees) return i;
    }
    return -1;
}

void TMapCommStatus::Store()
{
    if (!m_owner) return;
    Record record{m_owner->MarkIndex()};
    for (int k = 0; k < NodesCount(); ++k) record.push_back(m_owner->Node(k)->Flags());
    m_records.push_back(std::move(record));
}

void TMapCommStatus::Apply(int index)
{
    const Record* stored = Item(index);
    if (!stored || !m_owner) return;
    // A symbol index that names no symbol discards every state, this one
    // included; the user still asked for its node switches, so they are kept aside.
    const Record record = *stored;
    m_owner->SetMarkIndex(record[0]);
    const int nodes = std::min(NodesCount(), int(record.size()) - 1);
    for (int k = 0; k < nodes; ++k) {
        TMapCommNode* node = m_owner->Node(k);
        node->SetFlags((node->Flags() & ~CommNodeFlag::Switched) | (record[size_t(k) + 1] & CommNodeFlag::Switched));
    }
}

void TMapCommStatus::Delete(int index)
{
    if (index >= 0 && index < Count()) m_records.erase(m_records.begin() + index);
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
    if (!r.ReadI32(count) || count < 0 || size_t(count) > r.Remaining() / (4 * words)) return chunk->End();
    m_records.assign(size_t(count), Record(words));
    for (Record& record : m_records)
        for (int32_t& word : record) r.ReadI32(word);
    return chunk->End();
}

void TMapCommStatus::Write(ByteWriter& out) const
{
    ChunkScope states(out, CommTag::States);
    out.WriteI32(Count());
    for (const Record& record : m_records)
        for (int32_t word : record) out.WriteI32(word);
}

}  // namespace kartolo
