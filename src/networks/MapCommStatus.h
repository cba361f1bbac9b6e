#pragma once
// The stored states of one network object (chunk 0x00140001).  A state
// record is the object's MarkIndex followed by the flag word of every node,
// so a record only fits while the node count stays what it was.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"

namespace kartolo {

class TMapComm;

class TMapCommStatus : public TRefCounted {
public:
    using Record = std::vector<int32_t>;

    explicit TMapCommStatus(TMapComm* owner) : m_owner(owner) {}

    TMapComm* Owner() const { return m_owner; }

    int Count() const { return int(m_records.size()); }
    // None outside 0 .. Count() - 1.
    const Record* Item(int index) const;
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
    void Clear() { m_records.clear(); }

    // Records are as long as the owner's node count plus one.  A chunk with
    // another tag leaves no states.  Returns the offset after the chunk, or 0.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    friend class TMapComm;
    void Detach() { m_owner = nullptr; }
    int NodesCount() const;

    TMapComm* m_owner;
    std::vector<Record> m_records;
};

}  // namespace kartolo
