#pragma once
// The parameter values of one element (chunk 0x00030001), described by the
// container's TParams, which this list refers to but does not own.
//
// Lining the values up with the descriptors gives every descriptor a value.
// The empty values that this adds are not stored: the list keeps the values
// it was given and remembers where the lined-up ones stand (the "tail") and
// which descriptors they were lined up with, so memory follows what a file
// holds while every lookup, index and write sees the same list as before.

#include <atomic>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/ObjectArena.h"
#include "model/Params.h"
#include "model/ValueArray.h"

namespace kartolo {

class TObjectParam : public TRefCounted {
public:
    explicit TObjectParam(TParams* descriptors) : m_home(reinterpret_cast<uintptr_t>(descriptors)) {}
    // The values of an object of a layer: kept in the layer's arena, and
    // counted as references to the object that holds the list.
    TObjectParam(TParams* descriptors, TRefCounted* owner, TObjectArena* arena)
        : m_home(arena ? reinterpret_cast<uintptr_t>(arena) | InArenaBit : reinterpret_cast<uintptr_t>(descriptors)),
          m_owner(owner)
    {
        // An arena keeps the descriptors of all the lists it stores.
        assert(!arena || arena->Descriptors() == descriptors);
    }
    ~TObjectParam() override;

    uint32_t AddRef() override { return m_owner ? m_owner->AddRef() : TRefCounted::AddRef(); }
    uint32_t Release() override { return m_owner ? m_owner->Release() : TRefCounted::Release(); }

    // Lists gone without their destructors (a layer dropped as a whole):
    // no thread may go on from where it last read one.
    static void ForgetCursors();

    TParams* Descriptors() const
    {
        if (TObjectArena* arena = Arena()) return arena->Descriptors();
        return reinterpret_cast<TParams*>(m_home);
    }
    // The arena that keeps the values, none for a list on the heap.
    TObjectArena* Arena() const
    {
        return m_home & InArenaBit ? reinterpret_cast<TObjectArena*>(m_home & ~InArenaBit) : nullptr;
    }

    // A list on the heap takes `copy`, a TParams::Copy() of its descriptors,
    // in their place.
    void UseDescriptorsCopy(TParams* copy)
    {
        assert(!Arena());
        NoteChange();
        m_home = reinterpret_cast<uintptr_t>(copy);
    }

    int Count() const { return int(StoredEnd()) + TailCount(); }
    int32_t IdAt(int index) const;
    const TParamValue* ValueAt(int index) const;
    const TParamValue* FindValue(int32_t id) const;
    int IndexOfId(int32_t id) const;

    // Appends a value of the descriptor's type set from `text`; -1 when the
    // descriptors lack the id or its type is not 1 to 5.
    int Add(int32_t id, std::string_view text);
    void Delete(int index);
    void Clear();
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
    // Read, then LineUp: the same list, but the empty values that end a
    // record in descriptor order are left to lining up instead of stored.
    size_t ReadLinedUp(const ByteReader& in, size_t offset);

private:
    // Type of the stored mark of a lined-up value that was deleted.
    static constexpr int32_t RemovedMark = 0;

    size_t ReadStored(const ByteReader& in, size_t offset, bool linedUp);
    void DropLinedUpEnd();
    size_t StoredEnd() const { return m_values.size() - m_changes; }
    int TailCount() const;
    int CountTail() const;
    // Whether the lined-up part holds a value for `id`, and which.
    bool InTail(int32_t id, const TParamValue** value) const;
    bool InHead(int32_t id) const;
    // The stored change of a lined-up value (set, or deleted), or none.
    const TParamValue* TailChange(int32_t id) const;
    const TParamValue* TailValueAt(int k) const;
    int TailRankOf(int32_t id) const;
    std::vector<int32_t> SortedHeadIds() const;
    int CountCoveredImplicitValues() const;
    TParamValue* FindMutable(int32_t id);
    // Changes the stored value of `id` (which the list has) in place.
    template <class Change>
    void ChangeValue(int32_t id, Change&& change);
    void Store(size_t at, TParamValue value);
    void NoteChange() const;
    // Calls `visit(position among the implicit values, value)` for each
    // lined-up value from `from` on, while it returns true.
    template <class Visit>
    void WalkTail(const std::vector<int32_t>& sortedHead, int from, Visit&& visit) const;
    template <class Visit>
    void ForEachValue(Visit&& visit) const;

    // In the four bytes the counted base leaves before the first pointer:
    // a list is part of every map object, so its size is the model's.
    uint32_t m_tailAt = 0;
    // The arena of a list stored in one (which knows the descriptors), else
    // the descriptors: a list is part of every map object, so one word less
    // is a million words less.
    static constexpr uintptr_t InArenaBit = 1;
    uintptr_t m_home;
    // The values stored: those given before lining up, those added after
    // it, then the lined-up values set or deleted since (m_changes of
    // them).  In list order the lined-up values stand before m_values[m_tailAt].
    TValueArray m_values;
    uint32_t m_changes = 0;
    // Descriptors below this serial were lined up; 0: never lined up.
    uint32_t m_tailSerial = 0;
    // The lined-up count, valid while the descriptors' removal version is
    // m_tailVersion; the count of a list that a paint and an edit share is
    // kept without locks, so both are relaxed atomics.
    mutable std::atomic<int32_t> m_tailCount{0};
    mutable std::atomic<uint32_t> m_tailVersion{0};
    TRefCounted* m_owner = nullptr;
};

}  // namespace kartolo
