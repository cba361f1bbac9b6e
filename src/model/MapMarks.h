#pragma once
// A symbol table: ordered symbols sharing one set of descriptors (chunk
// 0x00130002; the older 0x00130001 carries no descriptors).  Objects refer to
// symbols by position.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "model/MapMark.h"
#include "model/Params.h"

namespace kartolo {

namespace MarkParam {
inline constexpr int32_t Key = 0;
inline constexpr int32_t Name = 1;
inline constexpr int32_t Caption = 2;
}  // namespace MarkParam

class TMapMarks : public TRefCounted {
public:
    // What the tables read one after another (the own tables of a layer's
    // symbol lists) share: the descriptor list last read, with the bytes it
    // was read from.  A table whose record carries the same bytes takes
    // that list instead of one of its own.
    struct ReadShare {
        std::string bytes;
        Ref<TParams> descriptors;
    };

    // Descriptors start with the reserved 0 "MarkKey", 1 "MarkName", 2 "Caption".
    TMapMarks();
    // A table whose record is read next: the record gives the descriptors
    // (most often those of the table read before it), so the reserved ones
    // are made only when it does not; FinishReading then adds any still missing.
    struct Unread {};
    explicit TMapMarks(Unread);
    void FinishReading();
    ~TMapMarks() override;

    int Count() const { return int(m_items.size()); }
    // None outside 0 .. Count() - 1.
    TMapMark* Item(int index) const;
    // Appends a new empty symbol and returns its index.
    int Add();
    // -1 when index < 0 or index > Count(); Count() appends.
    int Insert(int index);
    // Ignored outside the range.
    void Delete(int index);
    // Deletes from the last symbol to the first.
    void Clear();

    // Tables read alike share one list: it is changed only through the
    // table, which first takes a copy of its own.
    TParams* Descriptors() const { return m_descriptors.Get(); }
    // When the id is missing: adds the descriptor (empty auxiliary text) and
    // gives every symbol lacking a value for it an empty one.
    void AddParamWithId(int32_t id, std::string name, int32_t type);

    // Reads both table tags; any other tag leaves the table empty.  Symbols
    // with an empty "MarkName" are named "Mark_" + index.  Returns the offset
    // after the chunk, or 0 when no whole chunk stands at `offset`.
    size_t Read(const ByteReader& in, size_t offset, ReadShare* share = nullptr);
    // Always the current tag 0x00130002.
    void Write(ByteWriter& out) const;

private:
    void AddReservedParams();
    // Before the descriptors change: a shared list is copied first.
    void OwnDescriptors();
    // Reads the descriptor list at `pos`, or takes the one `share` read
    // from the same bytes; returns the offset after it, or 0.
    size_t ReadDescriptors(const ByteReader& payload, size_t pos, ReadShare* share);
    void NameUnnamed();

    Ref<TParams> m_descriptors;
    std::vector<Ref<TMapMark>> m_items;
};

}  // namespace kartolo
