/*
 * Keeps an ordered list of symbols whose parameter values all refer to one descriptor list, and
 * reads and writes both as one tagged chunk. Several tables may hold the same descriptor list, so
 * a shared one is copied before a new parameter or record goes into it. Reading settles the
 * descriptors before the symbols, because each symbol is made against the list of that moment.
 */
#include "model/MapMarks.h"

#include <utility>

#include "base/Chunk.h"

namespace kartolo {

TMapMarks::TMapMarks() : m_descriptors(MakeRef<TParams>())
{
    AddReservedParams();
}

TMapMarks::TMapMarks(Unread) : m_descriptors(MakeRef<TParams>()) {}

void TMapMarks::FinishReading()
{
    if (m_descriptors->Count() == 0) AddReservedParams();
}

TMapMarks::~TMapMarks()
{
    // The symbols' values refer to the descriptors, so they go first.
    Clear();
}

void TMapMarks::AddReservedParams()
{
    m_descriptors->Add(MarkParam::Key, "MarkKey", {}, ParamString);
    m_descriptors->Add(MarkParam::Name, "MarkName", {}, ParamString);
    m_descriptors->Add(MarkParam::Caption, "Caption", {}, ParamString);
}

TMapMark* TMapMarks::Item(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return m_items[size_t(index)].Get();
}

int TMapMarks::Add()
{
    m_items.push_back(MakeRef<TMapMark>(m_descriptors.Get()));
    return Count() - 1;
}

int TMapMarks::Insert(int index)
{
    if (index < 0 || index > Count()) return -1;
    m_items.insert(m_items.begin() + index, MakeRef<TMapMark>(m_descriptors.Get()));
    return index;
}

void TMapMarks::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    m_items.erase(m_items.begin() + index);
}

void TMapMarks::Clear()
{
    while (!m_items.empty()) m_items.pop_back();
}

void TMapMarks::OwnDescriptors()
{
    // A ReadShare that still holds the list counts as a holder too, so even a table with no twin
    // may copy here.
    if (m_descriptors->RefCount() == 1) return;
    Ref<TParams> copy = m_descriptors->Copy();
    // The symbols switch over while m_descriptors still holds the old list, so the list they leave
    // is alive until the last one has moved.
    for (const Ref<TMapMark>& mark : m_items) mark->Params()->UseDescriptorsCopy(copy.Get());
    m_descriptors = std::move(copy);
}

void TMapMarks::AddParamWithId(int32_t id, std::string name, int32_t type)
{
    if (m_descriptors->HasId(id)) return;
    OwnDescriptors();
    m_descriptors->Add(id, std::move(name), {}, type);
    for (const Ref<TMapMark>& mark : m_items) {
        TObjectParam* values = mark->Params();
        if (values->IndexOfId(id) < 0) values->Add(id, {});
    }
}

void TMapMarks::NameUnnamed()
{
    // The index counts from 0: an unnamed third symbol becomes "Mark_2", and keeps that name when
    // later inserts move it.
    for (int i = 0; i < Count(); ++i) {
        TObjectParam* values = m_items[size_t(i)]->Params();
        if (values->GetText(MarkParam::Name).empty())
            values->SetText(MarkParam::Name, "Mark_" + std::to_string(i));
    }
}

size_t TMapMarks::ReadDescriptors(const ByteReader& payload, size_t pos, ReadShare* share)
{
    const auto chunk = share ? ReadChunkHeader(payload, pos) : std::nullopt;
    const auto bytes = [&payload, &chunk] {
        return std::string_view(reinterpret_cast<const char*>(payload.Data()) + chunk->start, chunk->End() - chunk->start);
    };
    // Replacing the pointer is enough because Read has emptied the table: no symbol still refers
    // to the old list. The shared list was stored after its reserved parameters were added.
    if (chunk && share->descriptors && bytes() == share->bytes) {
        m_descriptors = share->descriptors;
        return chunk->End();
    }
    OwnDescriptors();
    const size_t next = m_descriptors->Read(payload, pos);
    AddReservedParams();
    if (chunk && next) {
        share->bytes = bytes();
        share->descriptors = m_descriptors;
    }
    return next;
}

size_t TMapMarks::Read(const ByteReader& in, size_t offset, ReadShare* share)
{
    // Comes before the header check, so a failed read also leaves the table empty.
    Clear();
    const auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag != MarkTag::Table && header->tag != MarkTag::OldTable) return header->End();

    const ByteReader payload = PayloadReader(in, *header);
    size_t pos = header->PayloadBegin();
    // The older table has no descriptors of its own and keeps the current ones.
    if (header->tag == MarkTag::Table) {
        pos = ReadDescriptors(payload, pos, share);
    } else {
        OwnDescriptors();
        AddReservedParams();
    }
    // A pos of 0 means the descriptors could not be read: the table then stays without symbols,
    // yet the chunk is still skipped whole.
    if (pos) m_items.reserve(CountWholeChunks(payload, pos));
    while (pos != 0 && pos < header->End()) {
        Add();
        pos = m_items.back()->Read(payload, pos);
        // A symbol chunk that runs past the table is not a symbol.
        if (pos == 0) m_items.pop_back();
    }
    NameUnnamed();
    return header->End();
}

void TMapMarks::Write(ByteWriter& out) const
{
    ChunkScope scope(out, MarkTag::Table);
    m_descriptors->Write(out);
    for (const Ref<TMapMark>& mark : m_items) mark->Write(out);
}

}  // namespace kartolo
