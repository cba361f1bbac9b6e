#include "model/Params.h"

#include <algorithm>

#include "base/Chunk.h"

namespace kartolo {
namespace {

// One descriptor record; the caller has checked the tag.  The descriptor
// `standing` where it is read is taken again when it reads the same and its
// list is all that holds it.
Ref<TParam> ReadDescriptor(const ByteReader& record, Ref<TParam>* standing)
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
    if (standing && *standing) {
        const TParam& same = **standing;
        if (same.RefCount() == 1 && same.Id() == id && same.Type() == type && same.Flag() == flag &&
            same.Name() == name && same.AuxText() == aux)
            return std::move(*standing);
    }
    return MakeRef<TParam>(id, type, std::move(name), std::move(aux), flag);
}

}  // namespace

TParam* TParams::Item(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].Get() : nullptr;
}

const TParams::IdEntry* TParams::FindEntry(int32_t id) const
{
    auto at = std::lower_bound(m_byId.begin(), m_byId.end(), id,
                               [](const IdEntry& entry, int32_t key) { return entry.id < key; });
    return at != m_byId.end() && at->id == id ? &*at : nullptr;
}

TParam* TParams::FindById(int32_t id) const
{
    if (TParam* atPosition = Item(id); atPosition && atPosition->Id() == id) return atPosition;
    const IdEntry* entry = FindEntry(id);
    return entry ? m_items[size_t(entry->first)].Get() : nullptr;
}

int TParams::ImplicitIndexOf(int32_t id) const
{
    // Most ids are their descriptor's position: no search for those.
    if (const TParam* atPosition = Item(id); atPosition && atPosition->Id() == id && atPosition->m_implicit >= 0)
        return atPosition->m_implicit;
    const IdEntry* entry = FindEntry(id);
    return entry ? entry->implicit : -1;
}

// Rebuilt in place, in the room of the last index where it fits: a symbol
// table is built and read through five changes, and a map has as many
// tables as it has symbol lists.
void TParams::Changed(bool removal)
{
    ++m_version;
    if (removal) ++m_removalVersion;
    m_byId.clear();
    m_byId.reserve(m_items.size());
    for (int i = 0; i < Count(); ++i) m_byId.push_back({m_items[size_t(i)]->Id(), i, -1});
    // By id, then position: the first of equal ids stays first.
    std::sort(m_byId.begin(), m_byId.end(),
              [](const IdEntry& a, const IdEntry& b) { return a.id != b.id ? a.id < b.id : a.first < b.first; });
    auto last = std::unique(m_byId.begin(), m_byId.end(), [](const IdEntry& a, const IdEntry& b) { return a.id == b.id; });
    m_byId.erase(last, m_byId.end());

    // Each descriptor's own mark says, until the implicit values are laid
    // out, whether it is the first of its id with a type that holds values.
    for (const Ref<TParam>& item : m_items) item->m_implicit = -1;
    size_t implicitCount = 0;
    for (const IdEntry& entry : m_byId) {
        const TParam* typed = FindById(entry.id);
        if (IsValidParamType(typed->Type())) m_items[size_t(entry.first)]->m_implicit = 0, ++implicitCount;
    }
    // Reserved whole, not grown: a wide list would hold up to three times
    // its values at the peak.
    const size_t room = m_implicit.capacity();
    if (room < implicitCount || room > implicitCount + implicitCount / 2 + 4) {
        m_implicit = {};
        m_implicit.reserve(implicitCount);
    } else {
        m_implicit.clear();
    }
    for (const Ref<TParam>& item : m_items) {
        if (item->m_implicit < 0) continue;
        item->m_implicit = int32_t(m_implicit.size());
        const int32_t type = FindById(item->Id())->Type();
        m_implicit.push_back({item->Serial(), TParamValue{item->Id(), type, EmptyValueBytes(type)}});
    }
    for (IdEntry& entry : m_byId) entry.implicit = m_items[size_t(entry.first)]->m_implicit;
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
    (*inserted)->m_serial = m_nextSerial++;
    const int index = int(inserted - m_items.begin());
    Changed(false);
    return index;
}

void TParams::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    m_items.erase(m_items.begin() + index);
    Changed(true);
}

void TParams::Rename(TParam* descriptor, std::string name)
{
    if (descriptor) descriptor->SetName(std::move(name));
}

void TParams::Clear()
{
    m_items.clear();
    Changed(true);
}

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

Ref<TParams> TParams::Copy() const
{
    auto copy = MakeRef<TParams>();
    copy->m_items.reserve(m_items.size());
    for (const Ref<TParam>& item : m_items) {
        auto twin = MakeRef<TParam>(item->Id(), item->Type(), item->Name(), item->AuxText(), item->Flag());
        twin->m_serial = item->m_serial;
        twin->m_implicit = item->m_implicit;
        copy->m_items.push_back(std::move(twin));
    }
    copy->m_byId = m_byId;
    copy->m_implicit = m_implicit;
    copy->m_nextSerial = m_nextSerial;
    copy->m_removalVersion = m_removalVersion;
    copy->m_version = m_version;
    return copy;
}

// The descriptors read replace the list.  One that reads the same as the
// descriptor standing at its place is kept (a new symbol table holds the
// reserved descriptors that its record then carries again).
size_t TParams::Read(const ByteReader& in, size_t offset)
{
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk || chunk->tag != ParamTag::DescriptorList) {
        Clear();
        return chunk ? chunk->End() : 0;
    }
    ByteReader payload = PayloadReader(in, *chunk);
    // One exact block for the descriptors: counted first by their headers.
    m_items.reserve(CountWholeChunks(payload, payload.Pos()));
    size_t read = 0;
    size_t pos = payload.Pos();
    while (pos < payload.Limit()) {
        auto record = ReadChunkHeader(payload, pos);
        if (!record) break;
        pos = record->End();
        if (record->tag != ParamTag::Descriptor) continue;
        Ref<TParam>* standing = read < m_items.size() ? &m_items[read] : nullptr;
        Ref<TParam> descriptor = ReadDescriptor(PayloadReader(payload, *record), standing);
        if (!descriptor) continue;
        descriptor->m_serial = m_nextSerial++;
        if (standing) *standing = std::move(descriptor);
        else m_items.push_back(std::move(descriptor));
        ++read;
    }
    m_items.erase(m_items.begin() + std::ptrdiff_t(read), m_items.end());
    m_items.shrink_to_fit();
    Changed(true);
    return chunk->End();
}

}  // namespace kartolo
