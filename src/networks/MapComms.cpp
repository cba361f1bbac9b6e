/*
 * Manages one level of a network: its ordered list of objects, the parameter descriptors of the
 * level and of its objects, and their chunk in the file. Edits that shift object indices are first
 * reported to the owning levels through LinksChanged, then made in the list. Objects are created
 * in the level's arena and leave through LeaveLevel. Object descriptors apply to the whole level,
 * so adding or deleting one also updates the values in each object. Read and Write must keep the
 * same order of sections.
 */
#include "networks/MapComms.h"

#include <cmath>
#include <limits>

#include "base/Chunk.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/ObjectArena.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommTags.h"

namespace kartolo {

// m_params and m_arena are built from the descriptor lists, so those must be declared before them
// in the class.
TMapComms::TMapComms(TMapCommLevels* levels)
    : m_levels(levels),
      m_levelDescriptors(MakeRef<TParams>()),
      m_params(MakeRef<TObjectParam>(m_levelDescriptors.Get())),
      m_objectDescriptors(MakeRef<TParams>()),
      m_arena(new TObjectArena(m_objectDescriptors.Get()))
{
    LineUpLevelParams();
    AddReservedObjectParams();
}

// Objects and nodes that a host still holds outlive the level (and keep the
// arena); without any, the arena drops everything at once.
TMapComms::~TMapComms()
{
    if (m_arena->HasHeldObjects()) ReleaseObjects();
    m_objects.clear();
    TMapObject::NoteGeometryChange();
    m_arena->ReleaseByLayer();
}

void TMapComms::ReleaseObjects()
{
    for (TMapComm* object : m_objects) object->LeaveLevel();
    m_objects.clear();
    TMapObject::NoteGeometryChange();
}

int TMapComms::LevelIndex() const { return m_levels ? m_levels->IndexOf(this) : -1; }

TMapComm* TMapComms::CommObject(int index) const
{
    return index >= 0 && index < Count() ? m_objects[size_t(index)] : nullptr;
}

int TMapComms::IndexOf(const TMapComm* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_objects[size_t(i)] == object) return i;
    return -1;
}

void TMapComms::LinksChanged(int index, LinkChange change) const
{
    const int level = LevelIndex();
    // A level that belongs to no levels list has no index to report, and the edit goes unreported.
    if (level >= 0) m_levels->ObjectLinksChanged(level, index, change);
}

int TMapComms::Add()
{
    // Appending moves no existing object, so unlike Insert it reports no link change.
    m_objects.push_back(NewObject());
    TMapObject::NoteGeometryChange();
    return Count() - 1;
}

void TMapComms::Insert(int index)
{
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count()) return;
    // The report goes out while the list still has its old indices.
    LinksChanged(index, LinkChange::Inserted);
    m_objects.insert(m_objects.begin() + index, NewObject());
    TMapObject::NoteGeometryChange();
}

void TMapComms::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    LinksChanged(index, LinkChange::Deleted);
    // The pointer is taken before the erase, because LeaveLevel is called once the object is off
    // the list.
    TMapComm* object = m_objects[size_t(index)];
    m_objects.erase(m_objects.begin() + index);
    object->LeaveLevel();
    TMapObject::NoteGeometryChange();
}

void TMapComms::LineUpLevelParams()
{
    // This runs on a new level and again after Read has loaded descriptors, so it may meet
    // descriptors that are already there.
    m_levelDescriptors->Add(CommLevelParam::LevelKey, "LevelKey", "", ParamString);
    m_levelDescriptors->Add(CommLevelParam::LevelName, "LevelName", "", ParamString);
    m_params->LineUp();
}

void TMapComms::AddReservedObjectParams()
{
    m_objectDescriptors->Add(CommObjectParam::ObjectKey, "ObjectKey", "", ParamString);
    m_objectDescriptors->Add(CommObjectParam::ObjectName, "ObjectName", "", ParamString);
    m_objectDescriptors->Add(CommObjectParam::Caption, "Caption", "", ParamString);
}

TMapComm* TMapComms::HitTest(int32_t x, int32_t y) const
{
    if (!m_visible) return nullptr;
    // Where objects overlap, the first in list order wins.
    for (const auto& object : m_objects)
        if (object->Hit(x, y)) return object;
    return nullptr;
}

TMapCommNode* TMapComms::NearestNode(int32_t x, int32_t y) const
{
    TMapCommNode* nearest = nullptr;
    // Starting from infinity makes the first node the nearest so far, and null is returned only
    // when the level has no nodes. Unlike HitTest, this search ignores m_visible.
    double best = std::numeric_limits<double>::infinity();
    for (const auto& object : m_objects) {
        for (int k = 0; k < object->NodesCount(); ++k) {
            TMapCommNode* node = object->Node(k);
            const double dx = double(node->X()) - x, dy = double(node->Y()) - y;
            // Rounded half away from zero, so nodes a fraction apart tie and the first stays.
            const double distance = std::round(std::sqrt(dx * dx + dy * dy));
            // With distances 10.4 and then 9.6 both round to 10, and the strict comparison keeps
            // the first node.
            if (distance < best) best = distance, nearest = node;
        }
    }
    return nearest;
}

bool TMapComms::AddObjectParam(const std::string& name, int32_t type)
{
    if (name.empty() || !IsValidParamType(type) || m_objectDescriptors->IndexOfName(name) >= 0) return false;
    int32_t id = UserParam::FirstId;
    // Takes the lowest free id, so one freed by a deletion is used again. If FirstId and FirstId +
    // 1 are taken, the new parameter gets FirstId + 2. With no id free, FirstId remains and the
    // result of Add decides.
    for (int32_t candidate = UserParam::FirstId; candidate <= UserParam::LastAddedId; ++candidate) {
        if (!m_objectDescriptors->HasId(candidate)) {
            id = candidate;
            break;
        }
    }
    if (m_objectDescriptors->Add(id, name, "", type) < 0) return false;
    // Existing objects get an empty value, but one they already hold under this id is kept.
    for (const auto& object : m_objects)
        if (object->Params()->IndexOfId(id) < 0) object->Params()->Add(id, "");
    return true;
}

bool TMapComms::DeleteObjectParam(const std::string& name)
{
    if (name.empty()) return false;
    const int index = m_objectDescriptors->IndexOfName(name);
    if (index < 0) return false;
    const int32_t id = m_objectDescriptors->Item(index)->Id();
    // Ids outside this range, whatever their name, cannot be deleted.
    if (id < UserParam::FirstId || id > UserParam::LastDeletableId) return false;
    // The values go first, while the id still has its descriptor.
    for (const auto& object : m_objects) object->Params()->Delete(object->Params()->IndexOfId(id));
    m_objectDescriptors->Delete(index);
    return true;
}

size_t TMapComms::Read(const ByteReader& in, size_t offset)
{
    // The old objects go before anything is checked, so a failed read leaves no objects behind.
    ReleaseObjects();
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != CommTag::Level) return chunk->End();
    ByteReader r = PayloadReader(in, *chunk);
    int32_t flags = 0;
    // The position doubles as the success sign: once a section fails it is 0, and the remaining
    // sections and objects are skipped. The reserved descriptors are added regardless.
    size_t pos = 0;
    if (r.ReadI32(flags)) {
        m_visible = (flags & CommLevelFlag::Visible) != 0;
        m_hidden = (flags & CommLevelFlag::Hidden) != 0;
        pos = r.Pos();
    }
    if (pos) pos = m_levelDescriptors->Read(r, pos);
    if (pos) pos = m_params->Read(r, pos);
    LineUpLevelParams();
    if (pos) pos = m_objectDescriptors->Read(r, pos);
    AddReservedObjectParams();
    // A damaged object chunk ends the level; one with another tag leaves an
    // empty object, as the system always did.
    while (pos && pos < r.Limit() && ReadChunkHeader(r, pos)) {
        // Objects are read once, front to back.
        r.ReleaseBefore(pos);
        // The object joins the list before it is read, so one whose chunk proves damaged stays as
        // the last object.
        pos = m_objects[size_t(Add())]->Read(r, pos);
    }
    m_arena->GiveBackUnusedTail();
    // Even a damaged level returns its end, so the caller can go on with what follows.
    return chunk->End();
}

void TMapComms::Write(ByteWriter& out) const
{
    ChunkScope level(out, CommTag::Level);
    out.WriteI32((m_visible ? CommLevelFlag::Visible : 0) | (m_hidden ? CommLevelFlag::Hidden : 0));
    m_levelDescriptors->Write(out);
    m_params->Write(out);
    m_objectDescriptors->Write(out);
    // No object count is written; Read takes objects until the level's chunk ends, so nothing else
    // may follow them.
    for (const auto& object : m_objects) object->Write(out);
}

}  // namespace kartolo
