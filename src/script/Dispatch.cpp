/*
 * Runs script calls against member tables. TableInvoke finds the entry by id, checks its access
 * rule and only then lets the handler run. The handler leaves its value or failure status in the
 * TDispatchCall, and FinishCall turns that into the caller's result, argument-error slot and
 * HRESULT. DispatchInvoke and DispatchGetIDsOfNames do the same after picking the table from the
 * object's class.
 */
#include "script/Dispatch.h"

#include "base/Cp1251.h"

namespace kartolo {

// Arguments are stored last first: with three of them, script index 0 reads args[2]. An index out
// of range gives a shared empty Variant instead of failing, so handlers may ask for arguments that
// were not passed.
const Variant& TDispatchCall::Arg(int index) const
{
    static const Variant missing;
    int count = ArgCount();
    if (index < 0 || index >= count) return missing;
    return m_params->args[size_t(count - 1 - index)];
}

bool TDispatchCall::Convert(int index, int32_t& out)
{
    auto value = ToInt32(Arg(index));
    if (value) out = *value;
    return value.has_value();
}

bool TDispatchCall::Convert(int index, double& out)
{
    auto value = ToReal(Arg(index));
    if (value) out = *value;
    return value.has_value();
}

bool TDispatchCall::Convert(int index, bool& out)
{
    auto value = ToBool(Arg(index));
    if (value) out = *value;
    return value.has_value();
}

bool TDispatchCall::Convert(int index, std::string& out)
{
    const Variant& value = Arg(index);
    // Only a real string passes; a number is not turned into text, so Args fails the call for it.
    if (value.vt() != VT_BSTR) return false;
    out = Cp1251::FromUtf16(value.StringValue());
    return true;
}

bool TDispatchCall::Convert(int index, Variant& out)
{
    out = Arg(index);
    return true;
}

void TDispatchCall::ReturnText(std::string_view cp1251) { Return(Variant::String(Cp1251::ToUtf16(cp1251))); }

void TDispatchCall::ReturnObject(IUnknown* object)
{
    if (!m_wantsResult) return;
    void* dispatch = nullptr;
    // QueryInterface hands over a new reference, which AdoptDispatch below takes without adding
    // another. An object without IDispatch gives null, not an error.
    if (!object || object->QueryInterface(IID_IDispatch, &dispatch) != S_OK || !dispatch) {
        ReturnNull();
        return;
    }
    Return(Variant::AdoptDispatch(static_cast<IDispatch*>(dispatch)));
}

void TDispatchCall::ReturnNew(TRefCounted* object)
{
    if (!object) {
        ReturnNull();
        return;
    }
    // The missing slot is not tested first, as in ReturnObject: the Variant must own the reference
    // before Return drops it, or the new object would leak.
    Return(Variant::AdoptDispatch(object));
}

void TDispatchCall::Return(Variant value)
{
    if (!m_wantsResult) return;
    m_value = std::move(value);
    m_returned = true;
}

bool KeepsAccessRule(Access access, uint16_t flags, int argCount, bool& write)
{
    bool get = (flags & DISPATCH_PROPERTYGET) != 0;
    write = false;
    switch (access.Kind) {
    case AccessKind::Read: return argCount == 0 && get;
    case AccessKind::IndexedRead: return argCount == 1 && get;
    case AccessKind::Method: return argCount == access.Args && (flags & DISPATCH_METHOD) != 0;
    case AccessKind::ReadWrite:
        // The argument count picks the direction and the flag must agree: one argument with only
        // DISPATCH_PROPERTYGET fails and leaves `write` false.
        if (argCount == 0) return get;
        write = argCount == 1 && (flags & DISPATCH_PROPERTYPUT) != 0;
        return write;
    case AccessKind::Any: return true;
    }
    return false;
}

int TDispatchClass::IndexOfName(std::string_view cp1251Name) const
{
    for (int i = 0, n = MemberCount(); i < n; ++i)
        if (Member(i).Name == cp1251Name) return i;
    return -1;
}

int TDispatchClass::IndexOfId(DISPID id) const
{
    for (int i = 0, n = MemberCount(); i < n; ++i)
        if (Member(i).Id == id) return i;
    return -1;
}

HRESULT FinishCall(TDispatchCall& call, Variant* result, uint32_t* argErr)
{
    if (call.Status() != S_OK) {
        if (argErr) *argErr = uint32_t(call.ArgCount());
        return call.Status();
    }
    // A handler that succeeds without returning anything leaves the caller's slot untouched.
    if (result && call.Returned()) *result = std::move(call.Result());
    return S_OK;
}

HRESULT TableGetIDsOfNames(const TDispatchClass* table, const char16_t* const* names, uint32_t count,
                           DISPID* ids)
{
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    // Only the member name is looked up; named arguments are not offered.
    int index = table && names[0] ? table->IndexOfName(Cp1251::FromUtf16(names[0])) : -1;
    ids[0] = index < 0 ? DISPID_UNKNOWN : table->Member(index).Id;
    return S_OK;
}

HRESULT TableInvoke(const TDispatchClass* table, TRefCounted& object, DISPID id, uint16_t flags,
                    DispParams* params, Variant* result, uint32_t* argErr)
{
    int index = table ? table->IndexOfId(id) : -1;
    // An unknown id succeeds before flags or arguments are looked at, so a script that uses a
    // missing member gets null or 0.
    if (index < 0) {
        bool zero = table && table->Unknown() == UnknownResult::Zero;
        if (result) *result = zero ? Variant::Int32(0) : Variant::Null();
        return S_OK;
    }
    TDispatchCall call(flags, params, result != nullptr);
    // Sets m_write as well, so it must run before the handler asks IsWrite. A wrong flag is
    // reported as a bad argument count too.
    if (!KeepsAccessRule(table->Member(index).Rule, flags, call.ArgCount(), call.m_write))
        call.Fail(DISP_E_BADPARAMCOUNT);
    else
        table->Call(object, index, call);
    return FinishCall(call, result, argErr);
}

HRESULT DispatchGetIDsOfNames(TRefCounted& object, const char16_t* const* names, uint32_t count, DISPID* ids)
{
    return TableGetIDsOfNames(DispatchClassOf(object), names, count, ids);
}

HRESULT DispatchInvoke(TRefCounted& object, DISPID id, uint16_t flags, DispParams* params, Variant* result,
                       uint32_t* argErr)
{
    return TableInvoke(DispatchClassOf(object), object, id, flags, params, result, argErr);
}

}  // namespace kartolo
