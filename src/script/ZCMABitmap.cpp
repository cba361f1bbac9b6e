/*
 * Gives scripts access to a TBitmap. A static table ties member names and numbers to handlers,
 * several of them templates filled in with TBitmap getters and setters; a property write changes
 * the bitmap first and then answers from it. Invoke stops a call when the wrapper has no bitmap,
 * so the handlers dereference it without a check of their own. ScriptBitmapOf goes the other way,
 * from a script value back to the bitmap.
 */
#include "script/ZCMABitmap.h"

#include <array>

#include "base/Cp1251.h"
#include "script/BitmapFiles.h"
#include "script/DispatchTables.h"

namespace kartolo {
namespace {

// The position of a name is the style number handed to the bitmap, so the order matters: "Cross"
// is brush style 6.
constexpr std::array<std::string_view, 8> BrushStyleNames = {
    "Solid", "Clear", "Horizontal", "Vertical", "FDiagonal", "BDiagonal", "Cross", "DiagCross"};
// Numbered apart from the brush names: "Clear" is 5 here but 1 there.
constexpr std::array<std::string_view, 7> PenStyleNames = {
    "Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"};

// Needs a wrapper with a bitmap, which Invoke checks before any handler runs.
TBitmap& BitmapOf(TZCMABitmap& wrapper) { return *wrapper.Bitmap(); }

// The bitmap is resized by both sides at once, so the side not being written is passed as it
// stands: writing Height 50 on a bitmap 20 wide calls the resize with (20, 50).
template <int32_t (TBitmap::*Get)() const, bool (TBitmap::*Resize)(int32_t, int32_t), bool Height>
void Side(TZCMABitmap& wrapper, TDispatchCall& call)
{
    TBitmap& b = BitmapOf(wrapper);
    if (call.IsWrite())
        if (auto value = ToInt32(call.Arg(0))) (b.*Resize)(Height ? b.Width() : *value, Height ? *value : b.Height());
    // Read back from the bitmap, so the answer is the size in force even when the value did not
    // convert.
    call.ReturnInt((b.*Get)());
}

// Read with (x, y) and DISPATCH_PROPERTYGET; write with (x, y, colour) and
// DISPATCH_PROPERTYPUT, which answers the colour after the write.
void Pixel(TZCMABitmap& wrapper, TDispatchCall& call)
{
    TBitmap& b = BitmapOf(wrapper);
    int n = call.ArgCount();
    // Count and flag must agree: three arguments with just the get flag fail as a bad parameter
    // count.
    bool read = n == 2 && (call.Flags() & DISPATCH_PROPERTYGET);
    bool write = n == 3 && (call.Flags() & DISPATCH_PROPERTYPUT);
    if (!read && !write) return call.Fail(DISP_E_BADPARAMCOUNT);
    int32_t x, y, color;
    if (read ? !call.Args(x, y) : !call.Args(x, y, color)) return;
    if (write) b.SetPixel(x, y, color);
    call.ReturnInt(b.Pixel(x, y));
}

template <int32_t (TBitmap::*Get)() const, void (TBitmap::*Set)(int32_t)>
void Color(TZCMABitmap& wrapper, TDispatchCall& call)
{
    TBitmap& b = BitmapOf(wrapper);
    // A value ToInt32 refuses, such as a string or a boolean, leaves the colour alone, and the
    // call still answers the current one.
    if (call.IsWrite())
        if (auto value = ToInt32(call.Arg(0))) (b.*Set)(*value);
    call.ReturnInt((b.*Get)());
}

// Styles are written and read by name; a write of a name not in the list
// changes nothing and answers the empty text.
template <const auto& Names, int32_t (TBitmap::*Get)() const, void (TBitmap::*Set)(int32_t)>
void Style(TZCMABitmap& wrapper, TDispatchCall& call)
{
    TBitmap& b = BitmapOf(wrapper);
    if (!call.IsWrite()) {
        int32_t style = (b.*Get)();
        // A style number with no name in the list reads as the empty text instead of indexing past
        // the array.
        call.ReturnText(style >= 0 && size_t(style) < Names.size() ? Names[size_t(style)] : std::string_view());
        return;
    }
    std::string name;
    if (!call.Args(name)) return;
    // Names match exactly, letter case included: "solid" does not select "Solid".
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) {
            (b.*Set)(int32_t(i));
            return call.ReturnText(name);
        }
    call.ReturnText("");
}

template <void (TBitmap::*Draw)(int32_t, int32_t, int32_t, int32_t)>
void Shape(TZCMABitmap& wrapper, TDispatchCall& call)
{
    Procedure<int32_t, int32_t, int32_t, int32_t>(call, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        (BitmapOf(wrapper).*Draw)(x1, y1, x2, y2);
    });
}

// File names are texts as they stand; a UTF-8 path on this system.
template <bool Save>
void File(TZCMABitmap& wrapper, TDispatchCall& call)
{
    const Variant& name = call.Arg(0);
    // A number is not turned into a file name; the call fails before any file is touched.
    if (name.vt() != VT_BSTR) return call.Fail(DISP_E_TYPEMISMATCH);
    std::string path = Utf16ToUtf8(name.StringValue());
    if (Save) SaveBitmapFile(BitmapOf(wrapper), path);
    else LoadBitmapFile(BitmapOf(wrapper), path);
    call.ReturnNull();
}

// The system only knows the name.
void LoadFromBlob(TZCMABitmap&, TDispatchCall& call) { call.ReturnInt(0); }

}  // namespace

const TDispatchClass& ZCMABitmapDispatch()
{
    using B = TBitmap;
    // Built on the first call and shared by all wrappers; the handlers get the object as an
    // argument.
    static const TDispatchTable<TZCMABitmap> table{
        UnknownResult::Zero,
        {
            {0, "Width", Access::ReadWrite, Side<&B::Width, &B::SetSize, false>},
            {1, "Height", Access::ReadWrite, Side<&B::Height, &B::SetSize, true>},
            {2, "Pixel", Access::Any, Pixel},
            {3, "BrushColor", Access::ReadWrite, Color<&B::BrushColor, &B::SetBrushColor>},
            {4, "BrushStyle", Access::ReadWrite, Style<BrushStyleNames, &B::BrushStyle, &B::SetBrushStyle>},
            {5, "PenColor", Access::ReadWrite, Color<&B::PenColor, &B::SetPenColor>},
            {6, "PenStyle", Access::ReadWrite, Style<PenStyleNames, &B::PenStyle, &B::SetPenStyle>},
            {7, "Line", Access::Method(4), Shape<&B::Line>},
            {8, "Rectangle", Access::Method(4), Shape<&B::Rectangle>},
            {9, "Ellipse", Access::Method(4), Shape<&B::Ellipse>},
            {10, "LoadFromFile", Access::Method(1), File<false>},
            {11, "SaveToFile", Access::Method(1), File<true>},
            {12, "LoadFromBlob", Access::Any, LoadFromBlob},
        }};
    return table;
}

// m_bitmap takes its pointer from m_owned, so m_owned must stay declared first in the class:
// members are initialised in declaration order.
TZCMABitmap::TZCMABitmap() : m_owned(std::make_unique<TBitmap>()), m_bitmap(m_owned.get()) {}

// m_owned stays empty, so destroying the wrapper leaves the borrowed bitmap alone.
TZCMABitmap::TZCMABitmap(TBitmap* bitmap) : m_bitmap(bitmap) {}

TZCMABitmap::~TZCMABitmap() = default;

HRESULT TZCMABitmap::QueryInterface(const TGuid& iid, void** out)
{
    // The cast picks the IZCMAClassName base, whose address can differ from the object's own; a
    // caller casts the untyped pointer back to exactly that interface.
    if (out && iid == IID_IZCMAClassName) {
        *out = static_cast<IZCMAClassName*>(this);
        AddRef();
        return S_OK;
    }
    return TRefCounted::QueryInterface(iid, out);
}

HRESULT TZCMABitmap::Invoke(DISPID id, const TGuid& iid, uint32_t lcid, uint16_t flags, DispParams* params,
                            Variant* result, void* excepInfo, uint32_t* argErr)
{
    if (!m_bitmap) return S_OK;
    return TRefCounted::Invoke(id, iid, lcid, flags, params, result, excepInfo, argErr);
}

HRESULT TZCMABitmap::ClassName(std::u16string& name)
{
    name = u"TZCMABitmap";
    return S_OK;
}

TBitmap* ScriptBitmapOf(const Variant& value)
{
    IUnknown* object = value.UnknownValue();
    void* found = nullptr;
    if (!object || object->QueryInterface(IID_IZCMAClassName, &found) != S_OK || !found) return nullptr;
    auto* named = static_cast<IZCMAClassName*>(found);
    std::u16string name;
    // The name is compared before Object() is used, and Object() adds no reference, so there is
    // just the one from QueryInterface to release.
    TBitmap* bitmap = named->ClassName(name) == S_OK && name == u"TZCMABitmap" ? named->Object()->Bitmap() : nullptr;
    // The bitmap pointer holds no reference: it may be used while the script value, or another
    // holder, keeps the object alive.
    named->Release();
    return bitmap;
}

}  // namespace kartolo
