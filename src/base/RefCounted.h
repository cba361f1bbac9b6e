#pragma once
// Reference counting as the model defines it: a new object starts with a
// count of 1 (its creator's reference) and deletes itself when a release
// brings the count to 0.  Ref<T> holds one reference; Ref<T>::Adopt takes
// over the creator's reference without adding one.

#include <cstdint>
#include <utility>

namespace kartolo {

class TRefCounted {
public:
    TRefCounted() = default;
    TRefCounted(const TRefCounted&) = delete;
    TRefCounted& operator=(const TRefCounted&) = delete;

    uint32_t AddRef() { return static_cast<uint32_t>(++m_refCount); }
    uint32_t Release()
    {
        int32_t left = --m_refCount;
        if (left == 0) delete this;
        return static_cast<uint32_t>(left);
    }
    int32_t RefCount() const { return m_refCount; }

protected:
    virtual ~TRefCounted() = default;

private:
    int32_t m_refCount = 1;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Shares: adds a reference.
    explicit Ref(T* object) : m_object(object) { if (m_object) m_object->AddRef(); }
    static Ref Adopt(T* object)
    {
        Ref r;
        r.m_object = object;
        return r;
    }
    Ref(const Ref& other) : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}
    ~Ref() { Reset(); }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr)) object->Release();
    }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(m_object, nullptr); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_object == b.m_object; }

private:
    T* m_object = nullptr;
};

// Creates an object and takes over its initial reference.
template <class T, class... Args>
Ref<T> MakeRef(Args&&... args)
{
    return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace kartolo
