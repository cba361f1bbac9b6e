/*
 * Keeps an ordered list of plain object pointers into one arena and moves the whole layer to and
 * from its file chunk. A change at an index reaches the page first, while the old indexes still
 * hold, and ListChanged follows the change. The objects share one descriptor table but hold their
 * own values, so a change to a user parameter is carried through to each object. Reading and
 * writing follow the same order: visible flag, object descriptors, layer descriptors, layer
 * values, records.
 */
#include "model/MapObjects.h"

#include "base/Chunk.h"
#include "model/MapPage.h"

namespace kartolo {
namespace {

// The layer tells its record kinds apart by the low half of the tag alone.
int32_t ObjectTypeOfTag(uint32_t tag)
{
    // An unknown low half, say 7, gives a bitmap object. TMapObject::Read compares the full tag
    // before it reads a body, so such a record still takes its place in the list and later indexes
    // do not shift.
    switch (tag & 0xFFFF) {
    case 2: return ObjectPolyline;
    case 3: return ObjectSymbolRef;
    case 4: return ObjectSymbolList;
    default: return ObjectBitmap;
    }
}

}  // namespace

// Members are built in declaration order, which matters here: the arena needs the object
// descriptors, the place needs the arena, and m_params needs the layer descriptors.
TMapObjects::TMapObjects(TMapObjects* library, TMapPage* page)
    : m_objectDescriptors(MakeRef<TParams>()),
      m_arena(new TObjectArena(m_objectDescriptors.Get())),
      m_objectPlace(&TMapObject::NewPlace(*m_arena, library, page)),
      m_layerDescriptors(MakeRef<TParams>()),
      m_params(MakeRef<TObjectParam>(m_layerDescriptors.Get())),
      m_library(library),
      m_page(page)
{
    AddReservedObjectParams();
    AddReservedLayerParams();
    m_params->LineUp();
    m_params->SetText(LayerParam::Name, "New layer");
}

// Objects that a host still holds outlive the layer (and keep the arena);
// without any, the arena drops every object at once.
TMapObjects::~TMapObjects()
{
    if (m_arena->HasHeldObjects())
        for (TMapObject* object : m_objects) object->LeaveLayer();
    // Comes last, because LeaveLayer works on objects whose memory lies in the arena.
    m_arena->ReleaseByLayer();
}

void TMapObjects::AddReservedObjectParams()
{
    m_objectDescriptors->Add(MapObjectParam::Key, "ObjectKey", {}, ParamString);
    m_objectDescriptors->Add(MapObjectParam::Name, "ObjectName", {}, ParamString);
    m_objectDescriptors->Add(MapObjectParam::Caption, "Caption", {}, ParamString);
    m_objectDescriptors->Add(MapObjectParam::Owner, "Owner", {}, ParamString);
}

void TMapObjects::AddReservedLayerParams()
{
    m_layerDescriptors->Add(LayerParam::Key, "LayerKey", {}, ParamString);
    m_layerDescriptors->Add(LayerParam::Name, "LayerName", {}, ParamString);
}

TMapObject* TMapObjects::Item(int index) const
{
    return index >= 0 && index < Count() ? m_objects[size_t(index)] : nullptr;
}

int TMapObjects::IndexOf(const TMapObject* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_objects[size_t(i)] == object) return i;
    return -1;
}

TMapObject* TMapObjects::NewObject(int32_t type, bool forReading) const
{
    return TMapObject::NewInArena(*m_arena, *m_objectPlace, type, forReading);
}

int TMapObjects::Add(int32_t type)
{
    if (!IsValidObjectType(type)) return 0;
    // Appending shifts no index, so the page gets no call as it does in Insert.
    m_objects.push_back(NewObject(type));
    ListChanged();
    return Count() - 1;
}

void TMapObjects::Insert(int index, int32_t type)
{
    if (index < 0 || index > Count() || !IsValidObjectType(type)) return;
    if (m_page) m_page->ObjectInserting(this, index);
    m_objects.insert(m_objects.begin() + index, NewObject(type));
    ListChanged();
}

void TMapObjects::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    if (m_page) m_page->ObjectDeleting(this, index);
    TMapObject* object = m_objects[size_t(index)];
    // The list holds plain pointers, so erasing frees nothing; LeaveLayer then gives up the
    // layer's reference.
    m_objects.erase(m_objects.begin() + index);
    object->LeaveLayer();
    ListChanged();
}

void TMapObjects::Clear()
{
    // Going backwards keeps the remaining indexes valid and makes each erase a cheap one at the
    // end.
    for (int i = Count() - 1; i >= 0; --i) Delete(i);
}

int TMapObjects::FindObject(int32_t x, int32_t y) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (m_objects[size_t(i)]->Hit(x, y)) return i;
    return -1;
}

// ---- object parameters ---------------------------------------------------

void TMapObjects::AddParamWithId(int32_t id, std::string name, int32_t type)
{
    if (m_objectDescriptors->HasId(id)) return;
    m_objectDescriptors->Add(id, std::move(name), {}, type);
    for (TMapObject* object : m_objects)
        if (object->Params()->IndexOfId(id) < 0) object->Params()->Add(id, "");
}

int TMapObjects::AddUserParam(std::string name, int32_t type)
{
    // A descriptor of another type could never hold a value.
    if (name.empty() || !IsValidParamType(type) || m_objectDescriptors->IndexOfName(name) >= 0) return 0;
    // Takes the lowest free id, so gaps left by deletions are reused: with 100000 and 100002
    // taken, the new parameter gets 100001.
    for (int32_t id = UserParam::FirstId; id <= UserParam::LastAddedId; ++id) {
        if (m_objectDescriptors->HasId(id)) continue;
        AddParamWithId(id, std::move(name), type);
        return 1;
    }
    return 0;
}

int TMapObjects::DeleteUserParam(std::string_view name)
{
    if (name.empty()) return 0;
    const int index = m_objectDescriptors->IndexOfName(name);
    const TParam* descriptor = m_objectDescriptors->Item(index);
    if (!descriptor || descriptor->Id() < UserParam::FirstId || descriptor->Id() > UserParam::LastDeletableId)
        return 0;
    // Copied first, since the descriptor itself goes at the end. Values are looked up by id in
    // each object, as their positions need not match the descriptor's.
    const int32_t id = descriptor->Id();
    for (TMapObject* object : m_objects) object->Params()->Delete(object->Params()->IndexOfId(id));
    m_objectDescriptors->Delete(index);
    return 1;
}

// ---- file ----------------------------------------------------------------

size_t TMapObjects::Read(const ByteReader& in, size_t offset)
{
    Clear();
    const auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag != ObjectTag::Layer) return header->End();
    ByteReader payload = PayloadReader(in, *header);
    int32_t visible = 0;
    if (!payload.ReadI32(visible)) return header->End();
    // Only 1 shows the layer; 2 or -1 hides it.
    m_visible = visible == 1;

    // From here a pos of 0 means that a part failed, and the later parts are skipped. The reserved
    // descriptors are added even then, before the layer's values are lined up.
    size_t pos = m_objectDescriptors->Read(payload, payload.Pos());
    AddReservedObjectParams();
    if (pos) pos = m_layerDescriptors->Read(payload, pos);
    AddReservedLayerParams();
    if (pos) pos = m_params->Read(payload, pos);
    m_params->LineUp();
    if (pos) ReadObjects(payload, pos);
    return header->End();
}

// A record whose header does not fit ends the list; every other record
// advances by at least its eight header bytes, so the loop always ends.
void TMapObjects::ReadObjects(const ByteReader& payload, size_t pos)
{
    // Symbol lists of a layer mostly carry tables of the same descriptors.
    TMapMarks::ReadShare share;
    while (pos < payload.Limit()) {
        // Records are read once, front to back.
        payload.ReleaseBefore(pos);
        const auto record = ReadChunkHeader(payload, pos);
        if (!record) break;
        // The object is listed before it is read, so a damaged body still leaves an object in the
        // list.
        m_objects.push_back(NewObject(ObjectTypeOfTag(record->tag), true));
        ListChanged();
        pos = m_objects.back()->Read(payload, pos, &share);
        if (pos <= record->start) break;
    }
    m_arena->GiveBackUnusedTail();
}

void TMapObjects::Write(ByteWriter& out) const
{
    ChunkScope layer(out, ObjectTag::Layer);
    out.WriteI32(m_visible ? 1 : 0);
    m_objectDescriptors->Write(out);
    m_layerDescriptors->Write(out);
    m_params->Write(out);
    for (const TMapObject* object : m_objects) object->Write(out);
}

}  // namespace kartolo
