#pragma once
// The script object of one form control, over its property store.  Names
// are looked up without regard to letter case and give the position in the
// control's property list; Invoke reads with a result slot and writes the
// first argument without one.  Flags and counts are not checked and every
// call succeeds.  An object property comes out as a new wrapper: the font a
// TZCMAFont, a list a TZCMAStrings, a bitmap a TZCMABitmap that borrows it,
// the grid's cells their own object.  Alignments read as their numbers.
//
// The wrapper does not keep its control alive: a script must not use it
// after the form was rebuilt or closed.

#include "base/RefCounted.h"
#include "formlang/core/FormPropertyStore.h"

namespace kartolo {

class TFormObject final : public TRefCounted {
public:
    explicit TFormObject(IFormPropertyStore& store) : m_store(&store) {}

    IFormPropertyStore& Store() const { return *m_store; }

    HRESULT GetIDsOfNames(const TGuid& iid, const char16_t* const* names, uint32_t count, uint32_t lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const TGuid& iid, uint32_t lcid, uint16_t flags, DispParams* params,
                   Variant* result, void* excepInfo, uint32_t* argErr) override;

private:
    ~TFormObject() override = default;

    IFormPropertyStore* m_store;
};

// A store's value as a script value, object properties wrapped anew.
Variant DesignValueToVariant(const TDesignValue& value);

}  // namespace kartolo
