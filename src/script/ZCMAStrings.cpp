/*
 * Lets scripts read and change a list of lines. Invoke and GetIDsOfNames pass a static member
 * table to shared helpers, and its handlers turn script texts into code page 1251 and call the
 * wrapped list. Without a list a null table is passed instead, so the handlers use Strings()
 * unchecked.
 */
#include "script/ZCMAStrings.h"

#include "base/Cp1251.h"
#include "script/DispatchTables.h"

namespace kartolo {
namespace {

// An empty string is a valid text, so an argument of another type is told apart by nullopt.
std::optional<std::string> TextArg(const TDispatchCall& call, int index)
{
    const Variant& value = call.Arg(index);
    if (value.vt() != VT_BSTR) return std::nullopt;
    return Cp1251::FromUtf16(value.StringValue());
}

void Count(TZCMAStrings& wrapper, TDispatchCall& call) { call.ReturnInt(wrapper.Strings()->Count()); }

// Read: line i, null for an index outside the list.  Write: (i, text)
// replaces line i when there is one.
void String(TZCMAStrings& wrapper, TDispatchCall& call)
{
    IScriptStrings& list = *wrapper.Strings();
    auto index = ToInt32(call.Arg(0));
    // Get and Set of the list require a valid index, so it is tested here: with three lines, 0 to
    // 2 pass, -1 and 3 do not.
    bool inside = index && *index >= 0 && *index < list.Count();
    if (call.HasResult()) {
        if (inside) call.ReturnText(list.Get(*index));
        else call.ReturnNull();
        return;
    }
    if (auto text = TextArg(call, 1); inside && call.ArgCount() >= 2 && text) list.Set(*index, *text);
}

void Clear(TZCMAStrings& wrapper, TDispatchCall& call)
{
    wrapper.Strings()->Clear();
    call.ReturnNull();
}

void Add(TZCMAStrings& wrapper, TDispatchCall& call)
{
    auto text = TextArg(call, 0);
    if (!text) return call.ReturnNull();
    call.ReturnInt(wrapper.Strings()->Add(*text));
}

void IndexOf(TZCMAStrings& wrapper, TDispatchCall& call)
{
    auto text = TextArg(call, 0);
    // Null means the argument was no string; a string that is not found gives -1.
    if (!text) return call.ReturnNull();
    call.ReturnInt(wrapper.Strings()->IndexOf(*text));
}

}  // namespace

const TDispatchClass& ZCMAStringsDispatch()
{
    // Holds no list of its own, so one table serves all wrappers.
    static const TDispatchTable<TZCMAStrings> table{
        UnknownResult::Null,
        {
            {0, "Count", Access::Any, Count},
            {1, "String", Access::Any, String},
            {2, "Clear", Access::Any, Clear},
            {3, "Add", Access::Any, Add},
            {4, "IndexOf", Access::Any, IndexOf},
        }};
    return table;
}

HRESULT TZCMAStrings::GetIDsOfNames(const TGuid&, const char16_t* const* names, uint32_t count, uint32_t,
                                    DISPID* ids)
{
    return TableGetIDsOfNames(m_strings ? &ZCMAStringsDispatch() : nullptr, names, count, ids);
}

HRESULT TZCMAStrings::Invoke(DISPID id, const TGuid&, uint32_t, uint16_t flags, DispParams* params,
                             Variant* result, void*, uint32_t* argErr)
{
    return TableInvoke(m_strings ? &ZCMAStringsDispatch() : nullptr, *this, id, flags, params, result, argErr);
}

}  // namespace kartolo
