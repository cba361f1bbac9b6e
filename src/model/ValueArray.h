#pragma once
// The stored values of one value list.  A list that belongs to an object of
// a layer keeps them, and the bytes of its long values, in the layer's
// arena; any other list keeps them on the heap.  The owner passes the arena
// (or none) to every call that allocates or frees.
//
// A value's bytes hold no pointer into the value itself, so values move
// between places by copying their bytes.

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "model/Param.h"
#include "model/PooledArray.h"

namespace kartolo {

class TValueArray {
public:
    TValueArray() = default;
    TValueArray(const TValueArray&) = delete;
    TValueArray& operator=(const TValueArray&) = delete;
    // Destroys the values of a heap list; an arena list is emptied by its
    // owner with Clear (or goes with its arena).
    ~TValueArray()
    {
        DestroyValues(nullptr);
        if (m_data) FreeIn(nullptr, m_data, Bytes(m_capacity));
    }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    TParamValue& operator[](size_t index) { return m_data[index]; }
    const TParamValue& operator[](size_t index) const { return m_data[index]; }
    TParamValue& back() { return m_data[m_size - 1]; }

    void Insert(TObjectArena* arena, size_t at, TParamValue value)
    {
        if (m_size == m_capacity) Move(arena, m_capacity ? size_t(m_capacity) * 2 : 2);
        std::memmove(static_cast<void*>(m_data + at + 1), m_data + at, (m_size - at) * sizeof(TParamValue));
        new (m_data + at) TParamValue(std::move(value));
        ++m_size;
        Settle(arena, at);
    }
    void PushBack(TObjectArena* arena, TParamValue value) { Insert(arena, m_size, std::move(value)); }

    void Erase(TObjectArena* arena, size_t at)
    {
        Destroy(arena, m_data[at]);
        std::memmove(static_cast<void*>(m_data + at), m_data + at + 1, (m_size - at - 1) * sizeof(TParamValue));
        --m_size;
    }

    void Clear(TObjectArena* arena)
    {
        DestroyValues(arena);
        if (m_data) FreeIn(arena, m_data, Bytes(m_capacity));
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

    // Room for exactly `capacity` values (never fewer than held).
    void Reserve(TObjectArena* arena, size_t capacity)
    {
        if (capacity > m_capacity) Move(arena, capacity);
    }
    void ShrinkToFit(TObjectArena* arena)
    {
        if (m_size < m_capacity) Move(arena, m_size);
    }

    // Call after the bytes of the value at `at` changed: a list in an arena
    // keeps long bytes there, not in a block of their own.
    void Settle(TObjectArena* arena, size_t at)
    {
        TValueBytes& bytes = m_data[at].bytes;
        if (!arena || !bytes.OwnsBlock()) return;
        char* block = static_cast<char*>(arena->Allocate(bytes.size()));
        std::memcpy(block, bytes.data(), bytes.size());
        bytes = TValueBytes::Borrowing(block, bytes.size());
    }

    // The arena block the bytes at `at` borrow, given back before they change.
    void ReleaseBorrowed(TObjectArena* arena, size_t at)
    {
        TValueBytes& bytes = m_data[at].bytes;
        if (!arena || !bytes.Borrowed()) return;
        arena->Free(const_cast<char*>(bytes.data()), bytes.size());
        bytes = TValueBytes();
    }

private:
    static size_t Bytes(size_t count) { return count * sizeof(TParamValue); }

    static void Destroy(TObjectArena* arena, TParamValue& value)
    {
        if (arena && value.bytes.Borrowed()) arena->Free(const_cast<char*>(value.bytes.data()), value.bytes.size());
        value.~TParamValue();
    }
    void DestroyValues(TObjectArena* arena)
    {
        for (size_t i = 0; i < m_size; ++i) Destroy(arena, m_data[i]);
        m_size = 0;
    }

    void Move(TObjectArena* arena, size_t capacity)
    {
        m_data = MoveElements(arena, m_data, m_size, m_capacity, capacity);
        m_capacity = uint32_t(capacity);
    }

    TParamValue* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

}  // namespace kartolo
