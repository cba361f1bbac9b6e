#pragma once
// An ordered list of parameter descriptors (chunk 0x00020001).

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/Param.h"

namespace kartolo {

class TParams : public TRefCounted {
public:
    // The empty value an element has for a descriptor without storing it:
    // one per id, for the first descriptor of that id, when the descriptor
    // FindById gives for it has a valid type.  In list order.
    struct ImplicitValue {
        uint32_t serial;
        TParamValue empty;
    };

    int Count() const { return int(m_items.size()); }
    // None outside 0 .. Count() - 1.
    TParam* Item(int index) const;
    // The descriptor at position `id` when it carries that id, else the first with it.
    TParam* FindById(int32_t id) const;
    int IndexOfName(std::string_view name) const;
    bool HasId(int32_t id) const { return FindById(id) != nullptr; }

    // Keeps ascending id order: inserts before the first greater id.
    // Returns the index, or -1 (and adds nothing) when the id exists.
    int Add(int32_t id, std::string name, std::string auxText, int32_t type);
    void Delete(int index);
    void Rename(TParam* descriptor, std::string name);
    void Clear();

    const std::vector<ImplicitValue>& ImplicitValues() const { return m_implicit; }
    // Position in ImplicitValues(), or -1.
    int ImplicitIndexOf(int32_t id) const;
    // The serial the next descriptor gets: descriptors below it exist now.
    uint32_t NextSerial() const { return m_nextSerial; }
    // Moves whenever a descriptor goes, so that a value list can tell that
    // what it counted of ImplicitValues() may no longer hold.
    uint32_t RemovalVersion() const { return m_removalVersion; }
    // Moves with every change of the list.
    uint32_t Version() const { return m_version; }

    void Write(ByteWriter& out) const;
    // Empties the list, then reads the chunk at `offset`.  Returns the offset
    // after the chunk, or 0 when no whole chunk header stands there.
    size_t Read(const ByteReader& in, size_t offset);

    // A list that reads the same in every way a value list can tell: the
    // same descriptors with the same serials and versions, so that the
    // value lists of this one may take it in its place.
    Ref<TParams> Copy() const;

private:
    struct IdEntry {
        int32_t id;
        int32_t first;     // index of the first descriptor with the id
        int32_t implicit;  // index in m_implicit, or -1
    };
    const IdEntry* FindEntry(int32_t id) const;
    // Every change rebuilds the lookups at once, so that readers (a paint on
    // another thread among them) never build them lazily.
    void Changed(bool removal);

    std::vector<Ref<TParam>> m_items;
    std::vector<IdEntry> m_byId;  // sorted by id
    std::vector<ImplicitValue> m_implicit;
    uint32_t m_nextSerial = 1;
    uint32_t m_removalVersion = 0;
    uint32_t m_version = 0;
};

}  // namespace kartolo
