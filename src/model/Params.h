#pragma once
// An ordered list of parameter descriptors (chunk 0x00020001).

#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/Param.h"

namespace kartolo {

class TParams : public TRefCounted {
public:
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

    void Write(ByteWriter& out) const;
    // Empties the list, then reads the chunk at `offset`.  Returns the offset
    // after the chunk, or 0 when no whole chunk header stands there.
    size_t Read(const ByteReader& in, size_t offset);

private:
    std::vector<Ref<TParam>> m_items;
};

}  // namespace kartolo
