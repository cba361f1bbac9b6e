#pragma once
// Reference counting as the model defines it: a new object starts with a
// count of 1 (its creator's reference) and deletes itself when a release
// brings the count to 0.  Ref<T> holds one reference; Ref<T>::Adopt takes
// over the creator's reference without adding one.
//
// Every counted object is also an automation object: TRefCounted is the one
// base that answers QueryInterface (the dispatch and base ids), looks names
// up in its class's member table and runs Invoke's rules.  The member tables
// and the invoke machinery live with the script object model
// (script/Dispatch.h); a class without a table knows no names.  Classes whose
// members are not a fixed table (the result structure, the wrappers) override
// GetIDsOfNames and Invoke.

#include <cstdint>
#include <utility>

#include "base/Automation.h"

namespace kartolo {

class TRefCounted;

// Defined by the script object model with every member table (script/Dispatch.cpp).
HRESULT DispatchGetIDsOfNames(TRefCounted& object, const char16_t* const* names, uint32_t count, DISPID* ids);
HRESULT DispatchInvoke(TRefCounted& object, DISPID id, uint16_t flags, DispParams* params, Variant* result,
                       uint32_t* argErr);

class TRefCounted : public IDispatch {
public:
    TRefCounted() = default;
    TRefCounted(const TRefCounted&) = delete;
    TRefCounted& operator=(const TRefCounted&) = delete;

    uint32_t AddRef() override { return static_cast<uint32_t>(++m_refCount); }
    uint32_t Release() override
    {
        int32_t left = --m_refCount;
        if (left == 0) delete this;
        return static_cast<uint32_t>(left);
    }
    int32_t RefCount() const { return m_refCount; }

    HRESULT QueryInterface(const TGuid& iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (iid == IID_IDispatch || iid == IID_IUnknown) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // No type information is offered.
    HRESULT GetTypeInfoCount(uint32_t* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, uint32_t, void** info) override
    {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(const TGuid&, const char16_t* const* names, uint32_t count, uint32_t,
                          DISPID* ids) override
    {
        return DispatchGetIDsOfNames(*this, names, count, ids);
    }
    HRESULT Invoke(DISPID id, const TGuid&, uint32_t, uint16_t flags, DispParams* params, Variant* result,
                   void*, uint32_t* argErr) override
    {
        return DispatchInvoke(*this, id, flags, params, result, argErr);
    }

protected:
    virtual ~TRefCounted() = default;
    // For classes that decide themselves what the last release does.
    int32_t DropReference() { return --m_refCount; }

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
    T* get() const { return m_object; }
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
