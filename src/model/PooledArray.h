#pragma once
// Elements of plain data (vertices, raster bytes) that an object keeps in
// its layer's arena, or on the heap for an object outside any layer.  The
// owner passes the arena to every call that allocates or frees, so that
// each array costs a pointer and two counts.

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "model/ArrayView.h"
#include "model/ObjectArena.h"

namespace kartolo {

inline void* AllocateIn(TObjectArena* arena, size_t bytes)
{
    return arena ? arena->Allocate(bytes) : ::operator new(bytes);
}

inline void FreeIn(TObjectArena* arena, void* block, size_t bytes)
{
    if (arena) arena->Free(block, bytes);
    else ::operator delete(block);
}

// Moves the `size` first elements of a block of `capacity` to a new block of
// `newCapacity` (none for 0) and gives the old one back.
template <class T>
T* MoveElements(TObjectArena* arena, T* data, size_t size, size_t capacity, size_t newCapacity)
{
    T* moved = newCapacity ? static_cast<T*>(AllocateIn(arena, newCapacity * sizeof(T))) : nullptr;
    if (size) std::memcpy(static_cast<void*>(moved), data, size * sizeof(T));
    if (data) FreeIn(arena, data, capacity * sizeof(T));
    return moved;
}

template <class T>
class TPooledArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TPooledArray() = default;
    TPooledArray(const TPooledArray&) = delete;
    TPooledArray& operator=(const TPooledArray&) = delete;

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t index) { return m_data[index]; }
    const T& operator[](size_t index) const { return m_data[index]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    const T& front() const { return m_data[0]; }
    const T& back() const { return m_data[m_size - 1]; }
    TArrayView<T> View() const { return {m_data, m_size}; }

    // Exactly `count` elements, copied from `from` (zeroed when it is none).
    void Assign(TObjectArena* arena, const T* from, size_t count)
    {
        Release(arena);
        if (count == 0) return;
        m_data = static_cast<T*>(AllocateIn(arena, count * sizeof(T)));
        if (from) std::memcpy(static_cast<void*>(m_data), from, count * sizeof(T));
        else std::memset(static_cast<void*>(m_data), 0, count * sizeof(T));
        m_size = m_capacity = uint32_t(count);
    }

    void Insert(TObjectArena* arena, size_t at, const T& value)
    {
        if (m_size == m_capacity) Grow(arena);
        std::memmove(static_cast<void*>(m_data + at + 1), m_data + at, (m_size - at) * sizeof(T));
        m_data[at] = value;
        ++m_size;
    }

    void Erase(size_t at)
    {
        std::memmove(static_cast<void*>(m_data + at), m_data + at + 1, (m_size - at - 1) * sizeof(T));
        --m_size;
    }

    void Release(TObjectArena* arena)
    {
        if (m_data) FreeIn(arena, m_data, size_t(m_capacity) * sizeof(T));
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

private:
    void Grow(TObjectArena* arena)
    {
        const size_t capacity = m_capacity ? size_t(m_capacity) * 2 : 4;
        m_data = MoveElements(arena, m_data, m_size, m_capacity, capacity);
        m_capacity = uint32_t(capacity);
    }

    T* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

}  // namespace kartolo
