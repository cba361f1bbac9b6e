#pragma once
// The automation types of the host API: result codes, dispatch ids, the
// variant value and the IUnknown / IDispatch interfaces through which a host
// (a script engine, a test, a tool) reaches every model object by member name.
//
// The shapes follow the late-bound automation convention the map component
// was designed around, so that script hosts written for it port directly:
// names are looked up once (GetIDsOfNames), then members are invoked by id
// with their arguments in reverse order (the last script argument first).
// docs/host-api.md shows a host walking a map.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Guid.h"

namespace kartolo {

using HRESULT = int32_t;
using DISPID = int32_t;
using VARTYPE = uint16_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOTIMPL = int32_t(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);
inline constexpr HRESULT E_POINTER = int32_t(0x80004003u);
inline constexpr HRESULT E_FAIL = int32_t(0x80004005u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = int32_t(0x80020005u);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = int32_t(0x8002000Eu);

// The id GetIDsOfNames gives an unknown name.
inline constexpr DISPID DISPID_UNKNOWN = -1;

inline constexpr uint16_t DISPATCH_METHOD = 1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr uint16_t DISPATCH_PROPERTYPUT = 4;

// Variant type codes.
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_CY = 6;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_DECIMAL = 14;
inline constexpr VARTYPE VT_I1 = 16;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_I8 = 20;
inline constexpr VARTYPE VT_UI8 = 21;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_UINT = 23;
inline constexpr VARTYPE VT_ARRAY = 0x2000;
inline constexpr VARTYPE VT_BYREF = 0x4000;

// {00000000-0000-0000-0000-000000000000}
inline constexpr TGuid IID_NULL{};
// {00000000-0000-0000-C000-000000000046}
inline constexpr TGuid IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00020400-0000-0000-C000-000000000046}
inline constexpr TGuid IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IUnknown {
public:
    virtual HRESULT QueryInterface(const TGuid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    // Objects go by Release, never by delete through an interface.
    ~IUnknown() = default;
};

class Variant;
struct DispParams;

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, uint32_t lcid, void** info) = 0;
    virtual HRESULT GetIDsOfNames(const TGuid& iid, const char16_t* const* names, uint32_t count,
                                  uint32_t lcid, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, const TGuid& iid, uint32_t lcid, uint16_t flags, DispParams* params,
                           Variant* result, void* excepInfo, uint32_t* argErr) = 0;

protected:
    ~IDispatch() = default;
};

// A script value: a type code and its value.  Strings are wide text; an
// object value holds one counted reference of its own, so copying a variant
// adds a reference and clearing or destroying it releases one.
//
// By-reference values point at a value the caller keeps (they never own it);
// array values hold their elements.  Neither kind converts to anything: they
// exist so that hosts can pass them and members can refuse them.
class Variant {
public:
    Variant() = default;
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() { Clear(); }

    static Variant Empty() { return {}; }
    static Variant Null() { return Variant(VT_NULL); }
    static Variant Int16(int16_t value) { return Integer(VT_I2, value); }
    static Variant Int32(int32_t value) { return Integer(VT_I4, value); }
    static Variant Single(float value);
    static Variant Double(double value);
    // Currency in ten-thousandths.
    static Variant Currency(int64_t tenThousandths) { return Integer(VT_CY, tenThousandths); }
    // Days since 30 December 1899; the fraction is the time of day.
    static Variant Date(double days);
    static Variant String(std::u16string text);
    // Adds a reference to `object`; a null object gives an empty object reference.
    static Variant Dispatch(IDispatch* object);
    // Takes over a reference the caller already holds.
    static Variant AdoptDispatch(IDispatch* object);
    static Variant Unknown(IUnknown* object);
    static Variant Error(int32_t code) { return Integer(VT_ERROR, code); }
    static Variant Bool(bool value) { return Integer(VT_BOOL, value ? -1 : 0); }
    static Variant Int8(int8_t value) { return Integer(VT_I1, value); }
    static Variant UInt8(uint8_t value) { return Integer(VT_UI1, value); }
    static Variant UInt16(uint16_t value) { return Integer(VT_UI2, value); }
    static Variant UInt32(uint32_t value) { return Integer(VT_UI4, value); }
    static Variant Int64(int64_t value) { return Integer(VT_I8, value); }
    static Variant UInt64(uint64_t value) { return Integer(VT_UI8, int64_t(value)); }
    static Variant Int(int32_t value) { return Integer(VT_INT, value); }
    static Variant UInt(uint32_t value) { return Integer(VT_UINT, value); }
    // `type` is the type of what `target` points at; VT_BYREF is added.
    static Variant ByRef(VARTYPE type, void* target);
    // A one-dimensional array of variants (VT_ARRAY | VT_VARIANT).
    static Variant Array(std::vector<Variant> items);

    VARTYPE vt() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }
    bool IsNull() const { return m_vt == VT_NULL; }

    // The value as stored.  Each getter answers for its own kinds and gives
    // 0, false, the empty text or null for every other type.
    // VT_I1 .. VT_UINT, VT_ERROR, VT_CY (ten-thousandths) and VT_BOOL (-1 or 0):
    // the value as a 64-bit integer, signed or unsigned as its type is.
    int64_t IntValue() const;
    // VT_R4, VT_R8 and VT_DATE.
    double RealValue() const;
    bool BoolValue() const { return m_vt == VT_BOOL && m_int != 0; }
    const std::u16string& StringValue() const;
    // VT_DISPATCH (possibly null).
    IDispatch* DispatchValue() const;
    // VT_UNKNOWN and VT_DISPATCH.
    IUnknown* UnknownValue() const;
    void* ByRefValue() const;
    // The items of an array value, none for other types.
    const std::vector<Variant>* ArrayValue() const;

    // Releases what the value holds and makes it empty.
    void Clear();
    // Gives up the object reference (VT_DISPATCH or VT_UNKNOWN) without
    // releasing it; the variant becomes empty.
    IUnknown* DetachObject();

    // Same type and same value; objects by identity, texts by content.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    explicit Variant(VARTYPE vt) : m_vt(vt) {}
    static Variant Integer(VARTYPE vt, int64_t value);
    bool IsInteger() const;
    bool HoldsObject() const { return m_vt == VT_DISPATCH || m_vt == VT_UNKNOWN; }

    VARTYPE m_vt = VT_EMPTY;
    int64_t m_int = 0;
    double m_real = 0;
    std::u16string m_text;
    IUnknown* m_object = nullptr;
    void* m_byRef = nullptr;
    std::shared_ptr<const std::vector<Variant>> m_array;
};

// The arguments of one Invoke, the LAST script argument first.
struct DispParams {
    std::vector<Variant> args;
};

// UTF-16 <-> UTF-8 for hosts and for file names, which are UTF-8 on this
// system.  Unpaired surrogates and invalid bytes become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace kartolo
