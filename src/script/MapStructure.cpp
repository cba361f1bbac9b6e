/*
 * Keeps named values in two parallel vectors, where a member's position is also its dispatch id. A
 * caller turns a name into an id with GetIDsOfNames and passes that id to Invoke, which reads or
 * writes the value. Members are not removed or reordered, so an id stays good for the life of the
 * object.
 */
#include "script/MapStructure.h"

#include "base/Cp1251.h"

namespace kartolo {

Ref<TMapStructure> TMapStructure::Make(std::initializer_list<std::pair<std::string_view, Variant>> members)
{
    auto structure = MakeRef<TMapStructure>();
    // A repeated name is skipped, so its first value stays.
    for (const auto& [name, value] : members) structure->Add(name, value);
    return structure;
}

int TMapStructure::IndexOf(std::string_view cp1251Name) const
{
    std::string wanted = Cp1251::ToLower(cp1251Name);
    for (int i = 0; i < Count(); ++i)
        if (Cp1251::ToLower(m_names[size_t(i)]) == wanted) return i;
    return -1;
}

int TMapStructure::AddMember(std::string_view cp1251Name)
{
    if (IndexOf(cp1251Name) >= 0) return -1;
    // Both vectors must grow together, since one index serves both.
    m_names.emplace_back(cp1251Name);
    m_values.emplace_back();
    return Count() - 1;
}

void TMapStructure::Add(std::string_view cp1251Name, Variant value)
{
    int index = AddMember(cp1251Name);
    if (index >= 0) SetValue(index, std::move(value));
}

HRESULT TMapStructure::GetIDsOfNames(const TGuid&, const char16_t* const* names, uint32_t count, uint32_t,
                                     DISPID* ids)
{
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    // Only the first name is resolved. The -1 of IndexOf equals DISPID_UNKNOWN, so a missing name
    // shows in the id and not in the result code.
    ids[0] = names[0] ? IndexOf(Cp1251::FromUtf16(names[0])) : DISPID_UNKNOWN;
    return S_OK;
}

HRESULT TMapStructure::Invoke(DISPID id, const TGuid&, uint32_t, uint16_t, DispParams* params, Variant* result,
                              void*, uint32_t*)
{
    bool member = id >= 0 && id < Count();
    if (result) {
        *result = member ? Value(id) : Variant::Null();
    } else if (member && params && !params->args.empty()) {
        // The first script argument is the last in the array.
        SetValue(id, params->args.back());
    }
    return S_OK;
}

}  // namespace kartolo
