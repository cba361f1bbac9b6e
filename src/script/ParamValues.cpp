/*
 * Translates between stored parameter values and script variants. Both directions switch on the
 * type that the parameter object reports for the id, so a new type needs a case in each. Decimals
 * and pictures go through raw bytes that are packed and unpacked here.
 */
#include "script/ParamValues.h"

#include <cstring>

#include "base/Cp1251.h"
#include "script/BmpCodec.h"
#include "script/VariantConversion.h"
#include "script/ZCMABitmap.h"

namespace kartolo {
namespace {

// Lowest byte first on any machine: 1.0f is 0x3F800000 and gives the bytes 00 00 80 3F.
std::string FloatBytes(float value)
{
    uint32_t raw;
    std::memcpy(&raw, &value, 4);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(raw >> (8 * i));
    return bytes;
}

// Missing bytes count as zero, so an empty value reads as 0.0; bytes after the fourth are ignored.
double BytesFloat(const std::string& bytes)
{
    uint32_t raw = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) raw |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    float value;
    std::memcpy(&value, &raw, 4);
    return double(value);
}

Variant PictureValue(const std::string& bytes)
{
    if (bytes.empty()) return Variant::Null();
    auto* picture = new TZCMABitmap();
    // A picture that does not decode still gives a (empty) bitmap: load
    // errors are not the script's to see.
    ReadBmp(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), *picture->Bitmap());
    // Passes on the reference the object was created with.
    return Variant::AdoptDispatch(picture);
}

}  // namespace

Variant GetParamValue(const TObjectParam& params, int32_t id)
{
    switch (params.TypeOf(id)) {
    case ParamInteger: case ParamColor: return Variant::Int32(params.GetInt(id));
    case ParamDecimal: return Variant::Double(BytesFloat(params.GetBytes(id)));
    case ParamString: return Variant::String(Cp1251::ToUtf16(params.GetText(id)));
    case ParamPicture: return PictureValue(params.GetBytes(id));
    default: return Variant::Null();
    }
}

void SetParamValue(TObjectParam& params, int32_t id, const Variant& value)
{
    switch (params.TypeOf(id)) {
    case ParamInteger:
    case ParamColor:
        if (value.IsNull()) params.SetInt(id, 0);
        else if (auto number = ToInt32(value)) params.SetInt(id, *number);
        break;
    // A double is narrowed on the way in, so 0.1 reads back as about 0.1000000015.
    case ParamDecimal:
        if (value.IsNull()) params.SetBytes(id, FloatBytes(0.0f));
        else if (auto number = ToReal(value)) params.SetBytes(id, FloatBytes(float(*number)));
        break;
    case ParamString:
        if (value.vt() == VT_BSTR) params.SetText(id, Cp1251::FromUtf16(value.StringValue()));
        break;
    case ParamPicture:
        if (TBitmap* bitmap = ScriptBitmapOf(value)) {
            // An empty bitmap is stored as no bytes at all, which PictureValue later gives back as
            // null.
            std::vector<uint8_t> bmp = bitmap->Empty() ? std::vector<uint8_t>() : WriteBmp(*bitmap);
            params.SetBytes(id, std::string(bmp.begin(), bmp.end()));
        }
        break;
    default:
        break;
    }
}

}  // namespace kartolo
