#pragma once
// The member tables of the script object model and the invoke machinery that
// runs them.
//
// A class's table lists its members: dispatch id, name, access kind and the
// handler that does the member's work.  TRefCounted (base/RefCounted.h) finds
// the table of an object's class (DispatchClassOf) and does the common part
// of every call: the name lookup, the access rule of the member (argument
// count and flag), the argument-error slot and the answer for unknown ids.
// A handler then converts what it needs through its TDispatchCall (a failed
// method argument ends the call with DISP_E_TYPEMISMATCH), does the work and
// fills the result.
//
// Tables are written with the helpers at the end of this file where a member
// is a plain property of the model class:
//
//     {7, "Scale", Access::ReadWrite, IntProperty<&TMapPage::Scale, &TMapPage::SetScale>},
//
// and with a lambda where it is more:
//
//     {10, "SetViewCoord", Access::Method(2), [](TMapPage& page, TDispatchCall& call) {
//          int32_t x, y;
//          if (call.Args(x, y)) page.SetViewCoord(x, y);
//      }},

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "base/Automation.h"
#include "base/RefCounted.h"
#include "script/VariantConversion.h"

namespace kartolo {

enum class AccessKind : uint8_t {
    // 0 arguments, DISPATCH_PROPERTYGET.
    Read,
    // 0 arguments and DISPATCH_PROPERTYGET to read; 1 and DISPATCH_PROPERTYPUT to write.
    ReadWrite,
    // 1 argument, DISPATCH_PROPERTYGET.
    IndexedRead,
    // Exactly Args arguments, DISPATCH_METHOD.
    Method,
    // No rule is checked: the handler looks at what it was given.
    Any,
};

struct Access {
    AccessKind Kind = AccessKind::Any;
    int Args = 0;

    static constexpr Access Method(int args) { return {AccessKind::Method, args}; }
    static const Access Read, ReadWrite, IndexedRead, Any;
};
inline constexpr Access Access::Read{AccessKind::Read, 0};
inline constexpr Access Access::ReadWrite{AccessKind::ReadWrite, 0};
inline constexpr Access Access::IndexedRead{AccessKind::IndexedRead, 1};
inline constexpr Access Access::Any{AccessKind::Any, 0};

// What the class gives an id that is not in its table.
enum class UnknownResult : uint8_t { Null, Zero };

class TDispatchClass;

// One invoke as a handler sees it.
class TDispatchCall {
public:
    // `wantsResult`: whether the caller gave a result slot.
    TDispatchCall(uint16_t flags, DispParams* params, bool wantsResult)
        : m_flags(flags), m_params(params), m_wantsResult(wantsResult)
    {
    }

    uint16_t Flags() const { return m_flags; }
    int ArgCount() const { return m_params ? int(m_params->args.size()) : 0; }
    // Argument `index` in script order (0 is the first script argument).
    const Variant& Arg(int index) const;
    bool HasResult() const { return m_wantsResult; }
    // For a read/write member: whether this call writes.
    bool IsWrite() const { return m_write; }

    // Converts the first arguments in script order, each by the conversion
    // its output's type names: int32_t the integer conversion, double the
    // real one, bool the boolean one, std::string a string argument as it
    // stands (in the model's code page), Variant no conversion.  The first
    // that does not convert fails the call with DISP_E_TYPEMISMATCH.
    template <class... Out>
    bool Args(Out&... out)
    {
        int index = 0;
        bool ok = (Convert(index++, out) && ...);
        if (!ok) Fail(DISP_E_TYPEMISMATCH);
        return ok;
    }

    // Result filling; without a result slot nothing is kept.  The caller's
    // slot receives the value only when the call succeeds, so a failing call
    // leaves it as it was.
    void ReturnInt(int32_t value) { Return(Variant::Int32(value)); }
    void ReturnBool(bool value) { Return(Variant::Bool(value)); }
    void ReturnDouble(double value) { Return(Variant::Double(value)); }
    // Model text (Windows-1251).
    void ReturnText(std::string_view cp1251);
    void ReturnNull() { Return(Variant::Null()); }
    // The object's dispatch interface with a new reference, or null.
    void ReturnObject(IUnknown* object);
    // An object made for the caller: its first reference goes to the caller
    // (or is released at once when there is no result slot).
    void ReturnNew(TRefCounted* object);
    void Return(Variant value);

    void Fail(HRESULT status) { m_status = status; }
    HRESULT Status() const { return m_status; }
    // Whether a value was returned, and the value.
    bool Returned() const { return m_returned; }
    Variant& Result() { return m_value; }

private:
    friend HRESULT TableInvoke(const TDispatchClass*, TRefCounted&, DISPID, uint16_t, DispParams*,
                               Variant*, uint32_t*);

    bool Convert(int index, int32_t& out);
    bool Convert(int index, double& out);
    bool Convert(int index, bool& out);
    bool Convert(int index, std::string& out);
    bool Convert(int index, Variant& out);

    uint16_t m_flags;
    DispParams* m_params;
    bool m_wantsResult;
    bool m_returned = false;
    Variant m_value;
    bool m_write = false;
    HRESULT m_status = S_OK;
};

// Whether a call with these flags and this argument count keeps the rule;
// `write` tells a read/write member which way it goes.
bool KeepsAccessRule(Access access, uint16_t flags, int argCount, bool& write);

struct TMemberInfo {
    DISPID Id = DISPID_UNKNOWN;
    std::string_view Name;
    Access Rule;
};

// A class's member table, without the class's type.
class TDispatchClass {
public:
    virtual ~TDispatchClass() = default;
    virtual const std::type_info& Type() const = 0;
    virtual UnknownResult Unknown() const = 0;
    virtual int MemberCount() const = 0;
    virtual TMemberInfo Member(int index) const = 0;
    // Runs member `index` on `object`, which is of Type().
    virtual void Call(TRefCounted& object, int index, TDispatchCall& call) const = 0;

    // The table position of a name (exact comparison) or of an id; -1 when absent.
    int IndexOfName(std::string_view cp1251Name) const;
    int IndexOfId(DISPID id) const;
};

template <class T>
class TDispatchTable final : public TDispatchClass {
public:
    using Handler = void (*)(T& object, TDispatchCall& call);
    struct Entry {
        DISPID Id;
        const char* Name;
        Access Rule;
        Handler Run;
    };

    TDispatchTable(UnknownResult unknown, std::initializer_list<Entry> entries)
        : m_unknown(unknown), m_entries(entries)
    {
    }

    const std::type_info& Type() const override { return typeid(T); }
    UnknownResult Unknown() const override { return m_unknown; }
    int MemberCount() const override { return int(m_entries.size()); }
    TMemberInfo Member(int index) const override
    {
        const Entry& e = m_entries[size_t(index)];
        return {e.Id, e.Name, e.Rule};
    }
    void Call(TRefCounted& object, int index, TDispatchCall& call) const override
    {
        m_entries[size_t(index)].Run(static_cast<T&>(object), call);
    }

private:
    UnknownResult m_unknown;
    std::vector<Entry> m_entries;
};

// The table of the object's own class (exact type), or none.
const TDispatchClass* DispatchClassOf(const TRefCounted& object);

// Name lookup and invoke over a table, for the classes that run their own
// dispatch (wrappers) and fall back to a table for the rest.
HRESULT TableGetIDsOfNames(const TDispatchClass* table, const char16_t* const* names, uint32_t count,
                           DISPID* ids);
HRESULT TableInvoke(const TDispatchClass* table, TRefCounted& object, DISPID id, uint16_t flags,
                    DispParams* params, Variant* result, uint32_t* argErr);
// Ends a call: on failure the argument-error slot gets the argument count and
// the result slot is left alone; on success a returned value goes to the slot.
HRESULT FinishCall(TDispatchCall& call, Variant* result, uint32_t* argErr);

// ---- Handler helpers ---------------------------------------------------------

// A method whose result is none: converts its arguments to the types given
// (as TDispatchCall::Args does), runs `action` with them, returns null.
template <class... Arg, class Action>
void Procedure(TDispatchCall& call, Action&& action)
{
    std::tuple<Arg...> args;
    if (!std::apply([&](Arg&... a) { return call.Args(a...); }, args)) return;
    std::apply(action, args);
    call.ReturnNull();
}

namespace dispatch_detail {
template <class M>
struct MemberClass;
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...) const> {
    using Type = C;
};
template <class R, class C, class... A>
struct MemberClass<R (C::*)(A...)> {
    using Type = C;
};
template <auto Member>
using ClassOf = typename MemberClass<decltype(Member)>::Type;
}  // namespace dispatch_detail

template <auto Get>
void IntRead(dispatch_detail::ClassOf<Get>& object, TDispatchCall& call)
{
    call.ReturnInt(int32_t((object.*Get)()));
}

// A write that does not convert keeps the value; either way the result is
// the value after the call.
template <auto Get, auto Set>
void IntProperty(dispatch_detail::ClassOf<Get>& object, TDispatchCall& call)
{
    if (call.IsWrite())
        if (auto value = ToInt32(call.Arg(0))) (object.*Set)(*value);
    call.ReturnInt(int32_t((object.*Get)()));
}

template <auto Get, auto Set>
void BoolProperty(dispatch_detail::ClassOf<Get>& object, TDispatchCall& call)
{
    if (call.IsWrite())
        if (auto value = ToBool(call.Arg(0))) (object.*Set)(*value);
    call.ReturnBool((object.*Get)());
}

template <auto Get>
void TextRead(dispatch_detail::ClassOf<Get>& object, TDispatchCall& call)
{
    call.ReturnText((object.*Get)());
}

template <auto Get>
void ObjectRead(dispatch_detail::ClassOf<Get>& object, TDispatchCall& call)
{
    call.ReturnObject((object.*Get)());
}

// Indexed read of an element: null when the index names none.
template <auto Item>
void ObjectAt(dispatch_detail::ClassOf<Item>& object, TDispatchCall& call)
{
    int32_t index;
    if (call.Args(index)) call.ReturnObject((object.*Item)(index));
}

// A method with one integer argument and no result.
template <auto Run>
void IntMethod(dispatch_detail::ClassOf<Run>& object, TDispatchCall& call)
{
    Procedure<int32_t>(call, [&](int32_t value) { (object.*Run)(value); });
}

// A method without arguments that returns an integer.
template <auto Run>
void IntFunction(dispatch_detail::ClassOf<Run>& object, TDispatchCall& call)
{
    call.ReturnInt(int32_t((object.*Run)()));
}

}  // namespace kartolo
