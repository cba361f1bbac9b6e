#pragma once
// The script object of a bitmap: a control's glyph or picture that it
// borrows, or a bitmap of its own (made empty when it is given none).
// Members follow the common invoke rules (read/write, methods with a fixed
// argument count), numbered from 0.  When it has no bitmap every call does
// nothing and succeeds.
//
// Besides the dispatch and base interfaces it answers the class-name
// interface, by which a picture handed in by a script is recognised as one
// of these objects.

#include <memory>
#include <string>

#include "base/RefCounted.h"
#include "script/Bitmap.h"

namespace kartolo {

class TZCMABitmap;

// {2F7A0C94-6D1E-4B38-95CF-E13B8A46D702}
inline constexpr TGuid IID_IZCMAClassName{0x2F7A0C94, 0x6D1E, 0x4B38, {0x95, 0xCF, 0xE1, 0x3B, 0x8A, 0x46, 0xD7, 0x02}};

class IZCMAClassName : public IUnknown {
public:
    // Writes the class name ("TZCMABitmap") into `name`.
    virtual HRESULT ClassName(std::u16string& name) = 0;
    // The object itself, without a new reference.
    virtual TZCMABitmap* Object() = 0;

protected:
    ~IZCMAClassName() = default;
};

class TZCMABitmap final : public TRefCounted, public IZCMAClassName {
public:
    // A bitmap of its own, empty.
    TZCMABitmap();
    // Borrows `bitmap` (none is allowed), which must outlive this object.
    explicit TZCMABitmap(TBitmap* bitmap);

    TBitmap* Bitmap() const { return m_bitmap; }
    bool OwnsBitmap() const { return m_owned != nullptr; }

    // One count for both interfaces.
    uint32_t AddRef() override { return TRefCounted::AddRef(); }
    uint32_t Release() override { return TRefCounted::Release(); }
    HRESULT QueryInterface(const TGuid& iid, void** out) override;
    HRESULT Invoke(DISPID id, const TGuid& iid, uint32_t lcid, uint16_t flags, DispParams* params,
                   Variant* result, void* excepInfo, uint32_t* argErr) override;

    HRESULT ClassName(std::u16string& name) override;
    TZCMABitmap* Object() override { return this; }

private:
    ~TZCMABitmap() override;

    std::unique_ptr<TBitmap> m_owned;
    TBitmap* m_bitmap;
};

// The bitmap behind a script value, when the value is an object that names
// itself "TZCMABitmap" through the class-name interface; none otherwise.
TBitmap* ScriptBitmapOf(const Variant& value);

}  // namespace kartolo
