#pragma once
// The script object of a string list that belongs to someone else (a form
// control), or of none.  Members are numbered from 0; a call reads when it
// has a result slot and writes when it has none.  Texts must be strings and
// indices integers: other arguments change nothing and read as null.  Every
// call succeeds.  Over no list every name is unknown.

#include "base/RefCounted.h"
#include "script/ScriptStrings.h"

namespace kartolo {

class TZCMAStrings final : public TRefCounted {
public:
    explicit TZCMAStrings(IScriptStrings* strings) : m_strings(strings) {}

    IScriptStrings* Strings() const { return m_strings; }

    HRESULT GetIDsOfNames(const TGuid& iid, const char16_t* const* names, uint32_t count, uint32_t lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const TGuid& iid, uint32_t lcid, uint16_t flags, DispParams* params,
                   Variant* result, void* excepInfo, uint32_t* argErr) override;

private:
    ~TZCMAStrings() override = default;

    IScriptStrings* m_strings;
};

}  // namespace kartolo
