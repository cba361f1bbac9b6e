/*
 * Gives scripts access to a control's properties by passing each call on to its store. A name is
 * first turned into its position in the property list, and that position comes back as the id of
 * the read or write, where it is turned into the name again. Values read are converted to script
 * values on the way out.
 */
#include "formlang/core/FormObject.h"

#include "base/Cp1251.h"
#include "formlang/core/GridCells.h"
#include "script/ZCMABitmap.h"
#include "script/ZCMAFont.h"
#include "script/ZCMAStrings.h"

namespace kartolo {

Variant DesignValueToVariant(const TDesignValue& value)
{
    using Kind = TDesignValue::Kind;
    switch (value.Type) {
    case Kind::Integer: case Kind::Alignment: return Variant::Int32(value.Number);
    case Kind::Boolean: return Variant::Bool(value.Flag);
    case Kind::Text: return Variant::String(Cp1251::ToUtf16(value.Text));
    case Kind::Font: return Variant::AdoptDispatch(new TZCMAFont(*value.Font));
    case Kind::Strings: return Variant::AdoptDispatch(new TZCMAStrings(value.Strings));
    case Kind::Bitmap: return Variant::AdoptDispatch(new TZCMABitmap(value.Picture));
    // The cells object itself is handed out rather than a new wrapper, so writes by the script
    // land in the grid's own cells.
    case Kind::Cells: return Variant::Dispatch(value.GridCells);
    case Kind::Automation: return value.Automation ? Variant::Dispatch(value.Automation) : Variant();
    case Kind::Empty: break;
    }
    return {};
}

HRESULT TFormObject::GetIDsOfNames(const TGuid&, const char16_t* const* names, uint32_t count, uint32_t,
                                   DISPID* ids)
{
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    // Only the first name is resolved, whatever the count. An unknown name gets -1, the value of
    // DISPID_UNKNOWN, and the call still succeeds.
    ids[0] = names[0] ? m_store->Properties().IndexOf(Cp1251::FromUtf16(names[0])) : DISPID_UNKNOWN;
    return S_OK;
}

HRESULT TFormObject::Invoke(DISPID id, const TGuid&, uint32_t, uint16_t, DispParams* params, Variant* result,
                            void*, uint32_t*)
{
    const std::string_view name = m_store->Properties().NameAt(id);
    // An id outside the list, -1 included, ends here with success and leaves the result untouched.
    if (name.empty()) return S_OK;
    if (result) {
        *result = DesignValueToVariant(m_store->Get(name));
        return S_OK;
    }
    // Automation passes arguments in reverse order, so the last element is the first argument of
    // the call.
    if (params && !params->args.empty()) m_store->SetValue(name, params->args.back());
    return S_OK;
}

}  // namespace kartolo
