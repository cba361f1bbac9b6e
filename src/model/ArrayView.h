#pragma once
// A read-only look at the elements an object keeps in its layer's storage:
// what a const std::vector gave its readers (iteration, indexing, a copy
// as a vector, comparison), without the object having to keep a vector.

#include <cstddef>
#include <vector>

namespace kartolo {

template <class T>
class TArrayView {
public:
    using value_type = T;
    using const_iterator = const T*;
    using iterator = const T*;

    TArrayView() = default;
    TArrayView(const T* data, size_t size) : m_data(data), m_size(size) {}

    const T* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    const T& operator[](size_t index) const { return m_data[index]; }
    const T& front() const { return m_data[0]; }
    const T& back() const { return m_data[m_size - 1]; }

    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const TArrayView& a, const TArrayView& b)
    {
        if (a.m_size != b.m_size) return false;
        for (size_t i = 0; i < a.m_size; ++i)
            if (!(a.m_data[i] == b.m_data[i])) return false;
        return true;
    }
    friend bool operator==(const TArrayView& a, const std::vector<T>& b)
    {
        return a == TArrayView(b.data(), b.size());
    }

private:
    const T* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace kartolo
