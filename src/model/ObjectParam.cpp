#include "model/ObjectParam.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "base/Chunk.h"
#include "base/NumberText.h"

namespace kartolo {
namespace {

std::string IntBytes(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(uint32_t(value) >> (8 * i));
    return bytes;
}

int32_t BytesInt(const std::string& bytes)
{
    uint32_t raw = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) raw |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    return int32_t(raw);
}

std::string FloatBytes(float value)
{
    int32_t raw;
    std::memcpy(&raw, &value, 4);
    return IntBytes(raw);
}

float BytesFloat(const std::string& bytes)
{
    int32_t raw = BytesInt(bytes);
    float value;
    std::memcpy(&value, &raw, 4);
    return value;
}

std::string EmptyBytes(int32_t type)
{
    switch (type) {
    case ParamInteger: case ParamDecimal: case ParamColor: return std::string(4, '\0');
    case ParamString: return std::string(1, '\0');
    default: return {};
    }
}

void SetValueFromText(TParamValue& value, std::string_view text)
{
    switch (value.type) {
    case ParamInteger:
    case ParamColor:
        if (text.empty()) value.bytes = IntBytes(0);
        else if (auto parsed = ParseInt32(text)) value.bytes = IntBytes(*parsed);
        break;
    case ParamDecimal:
        if (text.empty()) value.bytes = FloatBytes(0.0f);
        else if (auto parsed = TextToFloat(text)) value.bytes = FloatBytes(float(*parsed));
        break;
    case ParamString:
        value.bytes.assign(text.data(), text.size());
        value.bytes += '\0';
        break;
    default:
        break;  // pictures are never set from text
    }
}

std::string ValueText(const TParamValue& value)
{
    switch (value.type) {
    case ParamInteger: case ParamColor: return std::to_string(BytesInt(value.bytes));
    case ParamDecimal: return FloatToText(double(BytesFloat(value.bytes)));
    case ParamString: return value.bytes.substr(0, value.bytes.find('\0'));
    case ParamPicture: return "[BITMAP]";
    default: return {};
    }
}

// A value read from a file: a text takes the bytes up to the first NUL; a
// number the first four bytes; a picture all of them.
TParamValue ValueFromStored(int32_t id, int32_t type, std::string_view stored)
{
    TParamValue value{id, type, {}};
    if (type == ParamString) {
        value.bytes.assign(stored.substr(0, stored.find('\0')));
        value.bytes += '\0';
    } else if (type == ParamPicture) {
        value.bytes.assign(stored);
    } else {
        value.bytes = EmptyBytes(type);
        std::memcpy(value.bytes.data(), stored.data(), std::min<size_t>(4, stored.size()));
    }
    return value;
}

}  // namespace

int32_t TObjectParam::IdAt(int index) const { return index >= 0 && index < Count() ? m_values[size_t(index)].id : -1; }

const TParamValue* TObjectParam::ValueAt(int index) const
{
    return index >= 0 && index < Count() ? &m_values[size_t(index)] : nullptr;
}

int TObjectParam::IndexOfId(int32_t id) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_values[size_t(i)].id == id) return i;
    return -1;
}

const TParamValue* TObjectParam::FindValue(int32_t id) const { return ValueAt(IndexOfId(id)); }

TParamValue* TObjectParam::FindMutable(int32_t id)
{
    int index = IndexOfId(id);
    return index < 0 ? nullptr : &m_values[size_t(index)];
}

int TObjectParam::Add(int32_t id, std::string_view text)
{
    const TParam* descriptor = m_descriptors ? m_descriptors->FindById(id) : nullptr;
    if (!descriptor || !IsValidParamType(descriptor->Type())) return -1;
    TParamValue value{id, descriptor->Type(), EmptyBytes(descriptor->Type())};
    SetValueFromText(value, text);
    m_values.push_back(std::move(value));
    return Count() - 1;
}

void TObjectParam::Delete(int index)
{
    if (index >= 0 && index < Count()) m_values.erase(m_values.begin() + index);
}

// Every element of a list is lined up after reading.  A search of the values
// per descriptor is the cheapest way for the few descriptors of a real map;
// for many (a damaged file can hold thousands in a few kilobytes) it would
// make a layer cost descriptors squared times objects.
void TObjectParam::LineUp()
{
    if (!m_descriptors) return;
    constexpr int ManyDescriptors = 32;
    const int count = m_descriptors->Count();
    m_values.reserve(size_t(count));
    const bool many = count > ManyDescriptors;
    std::unordered_set<int32_t> present;
    if (many)
        for (const auto& value : m_values) present.insert(value.id);
    for (int i = 0; i < count; ++i) {
        int32_t id = m_descriptors->Item(i)->Id();
        if (many ? !present.insert(id).second : IndexOfId(id) >= 0) continue;
        // The descriptor that FindById gives, without its search: the one at
        // position id when it has that id, else this first one with the id.
        const TParam* descriptor = m_descriptors->Item(id);
        if (!descriptor || descriptor->Id() != id) descriptor = m_descriptors->Item(i);
        if (IsValidParamType(descriptor->Type()))
            m_values.push_back(TParamValue{id, descriptor->Type(), EmptyBytes(descriptor->Type())});
    }
}

std::string TObjectParam::GetText(int32_t id) const
{
    const TParamValue* value = FindValue(id);
    return value ? ValueText(*value) : std::string();
}

void TObjectParam::SetText(int32_t id, std::string_view text)
{
    if (TParamValue* value = FindMutable(id)) SetValueFromText(*value, text);
}

std::string TObjectParam::GetTextByName(std::string_view name) const
{
    int index = m_descriptors ? m_descriptors->IndexOfName(name) : -1;
    return index < 0 ? std::string() : GetText(m_descriptors->Item(index)->Id());
}

void TObjectParam::SetTextByName(std::string_view name, std::string_view text)
{
    int index = m_descriptors ? m_descriptors->IndexOfName(name) : -1;
    if (index >= 0) SetText(m_descriptors->Item(index)->Id(), text);
}

std::string TObjectParam::NameOf(int32_t id) const
{
    if (!FindValue(id) || !m_descriptors) return {};
    const TParam* descriptor = m_descriptors->FindById(id);
    return descriptor ? descriptor->Name() : std::string();
}

int32_t TObjectParam::TypeOf(int32_t id) const
{
    if (!FindValue(id)) return 0;
    const TParam* descriptor = m_descriptors ? m_descriptors->FindById(id) : nullptr;
    return descriptor ? descriptor->Type() : 0;
}

int32_t TObjectParam::GetInt(int32_t id) const
{
    const TParamValue* value = FindValue(id);
    return value ? BytesInt(value->bytes) : 0;
}

void TObjectParam::SetInt(int32_t id, int32_t value)
{
    TParamValue* v = FindMutable(id);
    if (v && (v->type == ParamInteger || v->type == ParamColor)) v->bytes = IntBytes(value);
}

std::string TObjectParam::GetBytes(int32_t id) const
{
    const TParamValue* value = FindValue(id);
    return value ? value->bytes : std::string();
}

void TObjectParam::SetBytes(int32_t id, std::string bytes)
{
    if (TParamValue* value = FindMutable(id)) value->bytes = std::move(bytes);
}

size_t TObjectParam::WrittenSize() const
{
    size_t size = 8;
    for (const auto& v : m_values) size += 8 + v.bytes.size();
    return size;
}

void TObjectParam::Write(ByteWriter& out) const
{
    ChunkScope list(out, ParamTag::ValueList);
    for (const auto& v : m_values) {
        out.WriteI32(v.id);
        out.WriteI32(int32_t(v.bytes.size()));
        out.WriteBytes(v.bytes);
    }
}

size_t TObjectParam::Read(const ByteReader& in, size_t offset)
{
    Clear();
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != ParamTag::ValueList) return chunk->End();
    ByteReader r = PayloadReader(in, *chunk);
    if (m_descriptors) m_values.reserve(size_t(m_descriptors->Count()));
    int32_t id, size;
    while (r.ReadI32(id) && r.ReadI32(size)) {
        if (size < 0 || size_t(size) > r.Remaining()) break;
        const char* stored = reinterpret_cast<const char*>(r.Data() + r.Pos());
        r.Skip(size_t(size));
        const TParam* descriptor = m_descriptors ? m_descriptors->FindById(id) : nullptr;
        if (!descriptor || !IsValidParamType(descriptor->Type()) || IndexOfId(id) >= 0) continue;
        m_values.push_back(ValueFromStored(id, descriptor->Type(), std::string_view(stored, size_t(size))));
    }
    return chunk->End();
}

}  // namespace kartolo
