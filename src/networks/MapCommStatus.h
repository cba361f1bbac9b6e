#pragma once
// The stored states of one network object (chunk 0x00140001).  A state
// record is the object's MarkIndex followed by the flag word of every node,
// so a record only fits while the node count stays what it was.
//
// The list is part of its object (a reference to it is one to the object)
// and keeps its records end to end in the object's arena: every record is
// as long as the first.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "model/ArrayView.h"
#include "model/PooledArray.h"

namespace kartolo {

class TMapComm;
class TObjectArena;

class TMapCommStatus : public TRefCounted {
public:
    using Record = TArrayView<int32_t>;

    explicit TMapCommStatus(TMapComm* owner) : m_owner(owner) {}
    ~TMapCommStatus() override;

    uint32_t AddRef() override;
    uint32_t Release() override;

    TMapComm* Owner() const { return m_owner; }

    int Count() const { return int(m_count); }
    // None outside 0 .. Count() - 1.
    std::optional<Record> Item(int index) const;
    // The symbol index of state `index`, or -1.
    int32_t MarkIndex(int index) const;
    // The first state whose node words agree with the nodes in Conducts,
    // Source and Bound; -1 when none does.
    int CurrentState() const;
    // The symbol index of the current state; -1 (which names no symbol)
    // when no state is current.
    int32_t CurrentMarkIndex() const { return MarkIndex(CurrentState()); }

    // Appends a record of the object's MarkIndex and node flags as they are now.
    void Store();
    // Sets the object's MarkIndex from state `index` and switches the nodes'
    // Conducts, Source and Bound bits to the state's; the model is not rebuilt.
    void Apply(int index);
    void Delete(int index);
    void Clear();

    // Records are as long as the owner's node count plus one.  A chunk with
    // another tag leaves no states.  Returns the offset after the chunk, or 0.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;
    // Whether the chunk at `offset` is a states chunk that counts records.
    static bool HoldsRecords(const ByteReader& in, size_t offset);
    // The chunk of a list without records.
    static void WriteEmpty(ByteWriter& out);

private:
    int NodesCount() const;
    TObjectArena* Arena() const;
    int32_t* Words(int index) { return m_words.data() + size_t(index) * m_width; }
    const int32_t* Words(int index) const { return m_words.data() + size_t(index) * m_width; }

    TMapComm* m_owner;
    // m_count records of m_width words each.
    TPooledArray<int32_t> m_words;
    uint32_t m_count = 0;
    uint32_t m_width = 0;
};

}  // namespace kartolo
