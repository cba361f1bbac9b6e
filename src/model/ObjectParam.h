#pragma once
// The parameter values of one element (chunk 0x00030001), described by the
// container's TParams, which this list refers to but does not own.

#include <string>
#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/Params.h"

namespace kartolo {

struct TParamValue {
    int32_t id = 0;
    int32_t type = 0;
    // The value bytes; their count is the record's size: 4 for numbers and
    // colours, text length + 1 (with the NUL) for texts, the BMP image or
    // nothing for pictures.
    std::string bytes;
};

class TObjectParam : public TRefCounted {
public:
    explicit TObjectParam(TParams* descriptors) : m_descriptors(descriptors) {}

    TParams* Descriptors() const { return m_descriptors; }
    void SetDescriptors(TParams* descriptors) { m_descriptors = descriptors; }

    int Count() const { return int(m_values.size()); }
    int32_t IdAt(int index) const;
    const TParamValue* ValueAt(int index) const;
    const TParamValue* FindValue(int32_t id) const;
    int IndexOfId(int32_t id) const;

    // Appends a value of the descriptor's type set from `text`; -1 when the
    // descriptors lack the id or its type is not 1 to 5.
    int Add(int32_t id, std::string_view text);
    void Delete(int index);
    void Clear() { m_values.clear(); }
    // For each descriptor, in order, that has no value: append an empty one.
    void LineUp();

    std::string GetText(int32_t id) const;
    void SetText(int32_t id, std::string_view text);
    std::string GetTextByName(std::string_view name) const;
    void SetTextByName(std::string_view name, std::string_view text);
    std::string NameOf(int32_t id) const;
    int32_t TypeOf(int32_t id) const;

    // Raw access for numbers and pictures.
    int32_t GetInt(int32_t id) const;
    void SetInt(int32_t id, int32_t value);
    std::string GetBytes(int32_t id) const;
    void SetBytes(int32_t id, std::string bytes);

    void Write(ByteWriter& out) const;
    size_t WrittenSize() const;
    // Empties the list, then reads the chunk at `offset`; values whose id has
    // no descriptor are dropped.  Returns the offset after the chunk or 0.
    size_t Read(const ByteReader& in, size_t offset);

private:
    TParamValue* FindMutable(int32_t id);

    TParams* m_descriptors;
    std::vector<TParamValue> m_values;
};

}  // namespace kartolo
