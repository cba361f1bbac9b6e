#pragma once
// The result object of the methods that give several values: named members
// in the order they were added, each holding a script value.  Member i has
// dispatch id i; names are unique and looked up without regard to letter
// case.  A host reads a member by invoking it with a result slot and writes
// it by invoking it without one; flags and argument counts are not checked.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Automation.h"
#include "base/RefCounted.h"

namespace kartolo {

class TMapStructure final : public TRefCounted {
public:
    TMapStructure() = default;
    // A structure filled with these members in this order.
    static Ref<TMapStructure> Make(std::initializer_list<std::pair<std::string_view, Variant>> members);

    int Count() const { return int(m_names.size()); }
    // A new member with an empty value; -1 (and no change) when the name is taken.
    int AddMember(std::string_view cp1251Name);
    // The position of the name, letter case ignored, or -1.
    int IndexOf(std::string_view cp1251Name) const;
    const std::string& Name(int index) const { return m_names[size_t(index)]; }
    const Variant& Value(int index) const { return m_values[size_t(index)]; }
    void SetValue(int index, Variant value) { m_values[size_t(index)] = std::move(value); }
    // Adds the member and sets it in one step (the creators' way of filling).
    void Add(std::string_view cp1251Name, Variant value);

    HRESULT GetIDsOfNames(const TGuid& iid, const char16_t* const* names, uint32_t count, uint32_t lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const TGuid& iid, uint32_t lcid, uint16_t flags, DispParams* params,
                   Variant* result, void* excepInfo, uint32_t* argErr) override;

private:
    ~TMapStructure() override = default;

    std::vector<std::string> m_names;
    std::vector<Variant> m_values;
};

}  // namespace kartolo
