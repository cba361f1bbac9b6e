/*
 * Implements the counted, tagged value that passes between hosts and model objects, and the text
 * conversion between UTF-16 and UTF-8. A factory sets the type code and the field that code uses
 * and leaves the other fields at their defaults; the getters test the code before they hand out a
 * field, and equality relies on those defaults. An object pointer stands for one counted
 * reference, so copying, moving, clearing and detaching differ mainly in who releases it.
 */
#include "base/Automation.h"

#include <utility>

namespace kartolo {

// Array items are shared with the source, not copied, which works because they are const once
// stored. A by-reference pointer is copied as a plain address.
Variant::Variant(const Variant& other)
    : m_vt(other.m_vt),
      m_int(other.m_int),
      m_real(other.m_real),
      m_text(other.m_text),
      m_object(other.m_object),
      m_byRef(other.m_byRef),
      m_array(other.m_array)
{
    // Both variants will call Release when they are cleared, so the copy needs a count of its own.
    if (m_object) m_object->AddRef();
}

// Takes over the object without AddRef or Release. The source must lose its pointer, since its
// destructor runs Clear and would release the same reference again.
Variant::Variant(Variant&& other) noexcept
    : m_vt(std::exchange(other.m_vt, VT_EMPTY)),
      m_int(std::exchange(other.m_int, 0)),
      m_real(std::exchange(other.m_real, 0.0)),
      m_text(std::move(other.m_text)),
      m_object(std::exchange(other.m_object, nullptr)),
      m_byRef(std::exchange(other.m_byRef, nullptr)),
      m_array(std::move(other.m_array))
{
    // A moved-from string may hold anything; clearing it makes the source a true empty value,
    // which operator== would otherwise not see as equal to a fresh one.
    other.m_text.clear();
}

Variant& Variant::operator=(const Variant& other)
{
    // The temporary adds its reference before the old value is released, so an object held on both
    // sides never drops to zero in between.
    if (this != &other) *this = Variant(other);
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    // Without this test a self-move would carry the value into `old` and release it on return.
    if (this == &other) return *this;
    // Whatever this held goes only after the new value is in place, so that
    // assigning an object that only this variant keeps alive stays safe.
    Variant old(std::move(*this));
    m_vt = std::exchange(other.m_vt, VT_EMPTY);
    m_int = std::exchange(other.m_int, 0);
    m_real = std::exchange(other.m_real, 0.0);
    m_text = std::move(other.m_text);
    other.m_text.clear();
    m_object = std::exchange(other.m_object, nullptr);
    m_byRef = std::exchange(other.m_byRef, nullptr);
    m_array = std::move(other.m_array);
    return *this;
}

void Variant::Clear()
{
    // The pointer is taken out and every field reset before Release, because Release may run the
    // object's destructor, and code reached from there must find this variant already empty.
    IUnknown* object = std::exchange(m_object, nullptr);
    m_vt = VT_EMPTY;
    m_int = 0;
    m_real = 0;
    m_text.clear();
    m_byRef = nullptr;
    m_array.reset();
    if (object) object->Release();
}

IUnknown* Variant::DetachObject()
{
    // Emptying the pointer first leaves Clear nothing to release, so the count passes to the
    // caller. A variant without an object returns null.
    IUnknown* object = std::exchange(m_object, nullptr);
    Clear();
    return object;
}

Variant Variant::Integer(VARTYPE vt, int64_t value)
{
    Variant v(vt);
    // No range check against `vt`. An unsigned 64-bit value keeps its bits, so 2^64 - 1 is stored
    // as -1 and has to be cast back by the reader.
    v.m_int = value;
    return v;
}

Variant Variant::Single(float value)
{
    Variant v(VT_R4);
    v.m_real = double(value);
    return v;
}

Variant Variant::Double(double value)
{
    Variant v(VT_R8);
    v.m_real = value;
    return v;
}

Variant Variant::Date(double days)
{
    Variant v(VT_DATE);
    v.m_real = days;
    return v;
}

Variant Variant::String(std::u16string text)
{
    Variant v(VT_BSTR);
    v.m_text = std::move(text);
    return v;
}

Variant Variant::Dispatch(IDispatch* object)
{
    // The caller keeps its own reference; the one added here is what AdoptDispatch takes over.
    if (object) object->AddRef();
    return AdoptDispatch(object);
}

Variant Variant::AdoptDispatch(IDispatch* object)
{
    Variant v(VT_DISPATCH);
    v.m_object = object;
    return v;
}

Variant Variant::Unknown(IUnknown* object)
{
    Variant v(VT_UNKNOWN);
    if (object) object->AddRef();
    v.m_object = object;
    return v;
}

Variant Variant::ByRef(VARTYPE type, void* target)
{
    // The flag is combined with the pointee's type: VT_I4 (3) gives 0x4003.
    Variant v(VARTYPE(type | VT_BYREF));
    v.m_byRef = target;
    return v;
}

Variant Variant::Array(std::vector<Variant> items)
{
    Variant v(VARTYPE(VT_ARRAY | VT_VARIANT));
    v.m_array = std::make_shared<const std::vector<Variant>>(std::move(items));
    return v;
}

bool Variant::IsInteger() const
{
    // The whole code is compared, flags included, so a by-reference integer such as 0x4003 matches
    // no case and IntValue gives 0.
    switch (m_vt) {
    case VT_I2: case VT_I4: case VT_CY: case VT_ERROR: case VT_BOOL: case VT_I1: case VT_UI1:
    case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return true;
    default:
        return false;
    }
}

int64_t Variant::IntValue() const { return IsInteger() ? m_int : 0; }

double Variant::RealValue() const
{
    return m_vt == VT_R4 || m_vt == VT_R8 || m_vt == VT_DATE ? m_real : 0.0;
}

const std::u16string& Variant::StringValue() const
{
    // Static, so that the returned reference stays valid after the call for types without text.
    static const std::u16string none;
    return m_vt == VT_BSTR ? m_text : none;
}

IDispatch* Variant::DispatchValue() const
{
    // Only ever stored from an IDispatch*, so the cast back is exact.
    return m_vt == VT_DISPATCH ? static_cast<IDispatch*>(m_object) : nullptr;
}

IUnknown* Variant::UnknownValue() const { return HoldsObject() ? m_object : nullptr; }

void* Variant::ByRefValue() const { return (m_vt & VT_BYREF) ? m_byRef : nullptr; }

const std::vector<Variant>* Variant::ArrayValue() const { return (m_vt & VT_ARRAY) ? m_array.get() : nullptr; }

bool operator==(const Variant& a, const Variant& b)
{
    // Types are not converted: Int16(5) and Int32(5) differ.
    if (a.m_vt != b.m_vt) return false;
    // Must come before the array test, as a by-reference code may also carry VT_ARRAY while
    // m_array is null.
    if (a.m_vt & VT_BYREF) return a.m_byRef == b.m_byRef;
    if (a.m_vt & VT_ARRAY) return *a.m_array == *b.m_array;
    // Fields the type does not use are at their defaults on both sides, so comparing all of them
    // is enough. A NaN is unequal even to itself.
    return a.m_int == b.m_int && a.m_real == b.m_real && a.m_text == b.m_text && a.m_object == b.m_object;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high and a low surrogate join into one code point and the low one is consumed: D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        // One to four bytes by size, six bits in each continuation byte: U+20AC becomes E2 82 AC.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// The code point of the UTF-8 sequence at `i` (advanced past it), U+FFFD
// for a bad sequence (advanced by one byte).
char32_t NextCodePoint(std::string_view text, size_t& i)
{
    uint8_t lead = uint8_t(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte's top bits tell how many bytes follow: C3 one, E2 two, F0 three. A stray
    // continuation byte gives 0 and is refused below, as is a sequence cut off by the end of the
    // text.
    int extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 0;
    if (extra == 0 || text.size() - i <= size_t(extra)) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead: mask 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t next = uint8_t(text[i + size_t(k)]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, since the byte that broke the sequence may start a good
            // character.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    i += size_t(extra) + 1;
    // Refuses overlong forms, surrogates and values past Unicode's end. C0 80 decodes to 0, below
    // 0x80, and yields one U+FFFD for both bytes, as `i` has already moved.
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return c;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    // No increment here: NextCodePoint moves `i` by at least one byte, which ends the loop.
    for (size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (c >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D83D and DE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

}  // namespace kartolo
