#pragma once
// A minimal automation host for tests: looks names up and invokes members
// the way a script engine does, arguments given in script order.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/Automation.h"
#include "base/Cp1251.h"

namespace kartolo {

// Readable failures: "VT_I4 3", "VT_BSTR \"x\"", "VT_DISPATCH 0x...".
inline void PrintTo(const Variant& v, std::ostream* os)
{
    *os << "vt " << v.vt();
    if (v.vt() == VT_BSTR) *os << " \"" << Utf16ToUtf8(v.StringValue()) << '"';
    else if (v.vt() == VT_DISPATCH || v.vt() == VT_UNKNOWN) *os << ' ' << v.UnknownValue();
    else if (v.vt() == VT_R4 || v.vt() == VT_R8 || v.vt() == VT_DATE) *os << ' ' << v.RealValue();
    else *os << ' ' << v.IntValue();
}

namespace test {

// What the host saw of one call.  The result and argument-error slots start
// out with marker values, so a test can tell "left as it was" from "set".
struct TInvokeResult {
    HRESULT Status = S_OK;
    Variant Result;
    uint32_t ArgErr = 0;
};

inline const Variant& ResultMarker()
{
    static const Variant marker = Variant::Error(0x1234);
    return marker;
}
inline constexpr uint32_t ArgErrMarker = 0xDEAD;

inline DISPID IdOf(IDispatch* object, std::u16string_view name)
{
    std::u16string text(name);
    const char16_t* names[] = {text.c_str()};
    DISPID id = 12345;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return hr == S_OK ? id : 12345;
}

inline TInvokeResult InvokeId(IDispatch* object, DISPID id, uint16_t flags, std::vector<Variant> scriptArgs,
                              bool withResult = true)
{
    DispParams params{{scriptArgs.rbegin(), scriptArgs.rend()}};
    TInvokeResult r;
    r.Result = ResultMarker();
    r.ArgErr = ArgErrMarker;
    r.Status = object->Invoke(id, IID_NULL, 0, flags, &params, withResult ? &r.Result : nullptr, nullptr, &r.ArgErr);
    if (!withResult) r.Result = Variant();
    return r;
}

inline TInvokeResult Invoke(IDispatch* object, std::u16string_view name, uint16_t flags,
                            std::vector<Variant> scriptArgs = {}, bool withResult = true)
{
    return InvokeId(object, IdOf(object, name), flags, std::move(scriptArgs), withResult);
}

// Shorthands for the common calls; each gives the result value.
inline Variant Get(IDispatch* object, std::u16string_view name, std::vector<Variant> args = {})
{
    return Invoke(object, name, DISPATCH_PROPERTYGET, std::move(args)).Result;
}
inline Variant Call(IDispatch* object, std::u16string_view name, std::vector<Variant> args = {})
{
    return Invoke(object, name, DISPATCH_METHOD, std::move(args)).Result;
}
inline TInvokeResult Put(IDispatch* object, std::u16string_view name, Variant value)
{
    return Invoke(object, name, DISPATCH_PROPERTYPUT, {std::move(value)});
}

inline Variant I4(int32_t v) { return Variant::Int32(v); }
inline Variant R8(double v) { return Variant::Double(v); }
inline Variant Str(std::u16string v) { return Variant::String(std::move(v)); }
inline Variant Text(std::string_view utf8) { return Variant::String(Utf8ToUtf16(utf8)); }

}  // namespace test
}  // namespace kartolo
