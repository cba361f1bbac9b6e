#include "model/Params.h"

#include <algorithm>

#include "base/Chunk.h"

namespace kartolo {
namespace {

// One descriptor record; the caller has checked the tag.
Ref<TParam> ReadDescriptor(const ByteReader& record)
{
    ByteReader r = record;
    int32_t id, type, nameSize, auxSize;
    uint8_t flag;
    if (!r.ReadI32(id) || !r.ReadI32(type) || !r.ReadU8(flag) || !r.ReadI32(nameSize) || nameSize < 0 ||
        size_t(nameSize) > r.Remaining())
        return nullptr;
    std::string name;
    r.ReadBytes(size_t(nameSize), name);
    name.resize(std::min(name.size(), name.find('\0')));
    std::string aux;
    if (r.ReadI32(auxSize) && auxSize > 0 && r.ReadBytes(size_t(auxSize), aux))
        aux.resize(std::min(aux.size(), aux.find('\0')));
    return MakeRef<TParam>(id, type, std::move(name), std::move(aux), flag);
}

}  // namespace

TParam* TParams::Item(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].Get() : nullptr;
}

TParam* TParams::FindById(int32_t id) const
{
    if (TParam* atPosition = Item(id); atPosition && atPosition->Id() == id) return atPosition;
    for (const auto& item : m_items)
        if (item->Id() == id) return item.Get();
    return nullptr;
}

int TParams::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->Name() == name) return i;
    return -1;
}

int TParams::Add(int32_t id, std::string name, std::string auxText, int32_t type)
{
    if (HasId(id)) return -1;
    auto before = std::find_if(m_items.begin(), m_items.end(), [id](const Ref<TParam>& p) { return p->Id() > id; });
    auto inserted = m_items.insert(before, MakeRef<TParam>(id, type, std::move(name), std::move(auxText)));
    return int(inserted - m_items.begin());
}

void TParams::Delete(int index)
{
    if (index >= 0 && index < Count()) m_items.erase(m_items.begin() + index);
}

void TParams::Rename(TParam* descriptor, std::string name)
{
    if (descriptor) descriptor->SetName(std::move(name));
}

void TParams::Clear() { m_items.clear(); }

void TParams::Write(ByteWriter& out) const
{
    ChunkScope list(out, ParamTag::DescriptorList);
    for (const auto& p : m_items) {
        ChunkScope record(out, ParamTag::Descriptor);
        out.WriteI32(p->Id());
        out.WriteI32(p->Type());
        out.WriteU8(p->Flag());
        out.WriteI32(int32_t(p->Name().size() + 1));
        out.WriteCString(p->Name());
        if (p->AuxText().empty()) {
            out.WriteI32(0);
        } else {
            out.WriteI32(int32_t(p->AuxText().size() + 1));
            out.WriteCString(p->AuxText());
        }
    }
}

size_t TParams::Read(const ByteReader& in, size_t offset)
{
    Clear();
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != ParamTag::DescriptorList) return chunk->End();
    ByteReader payload = PayloadReader(in, *chunk);
    size_t pos = payload.Pos();
    while (pos < payload.Limit()) {
        auto record = ReadChunkHeader(payload, pos);
        if (!record) break;
        if (record->tag == ParamTag::Descriptor)
            if (Ref<TParam> p = ReadDescriptor(PayloadReader(payload, *record))) m_items.push_back(std::move(p));
        pos = record->End();
    }
    return chunk->End();
}

}  // namespace kartolo
