/*
 * Keeps a network object's lifetime, its node list and the box around it. References are counted
 * so that an arena object can be destroyed in place, whether its level or an outside holder lets
 * go last. Node edits tell the levels first, while the old indices still hold, then change the
 * list, renumber, recompute the box and drop the stored states. A node's links are cut before it
 * moves and joined again at its new point.
 */
#include "networks/MapComm.h"

#include <algorithm>
#include <new>

#include "base/SafeMath.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/ObjectArena.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo {

TMapComm::TMapComm(TMapComms* level, TObjectArena* arena)
    : m_level(level),
      m_params(level ? level->ObjectDescriptors() : nullptr, this, arena)
{
    // Balanced by the Release in the destructor, which tests the same condition.
    if (!Arena() && m_params.Descriptors()) m_params.Descriptors()->AddRef();
    m_params.LineUp();
}

TMapComm* TMapComm::NewInArena(TObjectArena& arena, TMapComms* level)
{
    auto* object = new (arena.Allocate(sizeof(TMapComm))) TMapComm(level, &arena);
    object->m_inLevel = true;
    return object;
}

TMapComm::~TMapComm()
{
    // Destroyed as a whole: the nodes go without link bookkeeping, and any
    // node kept by a script forgets its object.
    ReleaseNodes();
    // The state's memory came from AllocateIn, so it is destroyed by hand and given back with the
    // same size. Arena() reads m_params, which still exists here because members go after this
    // body.
    if (m_state) {
        m_state->~TMapCommStatus();
        FreeIn(Arena(), m_state, sizeof(TMapCommStatus));
    }
    if (TParams* descriptors = Arena() ? nullptr : m_params.Descriptors()) {
        // The values go first, since they refer to the descriptors released next.
        m_params.Clear();
        descriptors->Release();
    }
}

TMapCommStatus* TMapComm::State() const
{
    if (!m_state) m_state = new (AllocateIn(Arena(), sizeof(TMapCommStatus))) TMapCommStatus(const_cast<TMapComm*>(this));
    return m_state;
}

void TMapComm::ReleaseNodes()
{
    for (TMapCommNode* node : m_nodes) node->LeaveObject();
    m_nodes.Release(Arena());
}

// The arena counts the objects that someone besides their level holds:
// those are the references beyond the level's own.
uint32_t TMapComm::AddRef()
{
    const uint32_t count = TRefCounted::AddRef();
    // For an object in its level the step from 1 to 2 references notes it as held; the step from 2
    // to 3 changes nothing, so each object counts once.
    if (Arena() && count == uint32_t(m_inLevel) + 1) Arena()->NoteHeldObject();
    return count;
}

uint32_t TMapComm::Release()
{
    if (!Arena()) return TRefCounted::Release();
    const int32_t left = DropReference();
    // Mirrors AddRef: in a level, falling from 2 to 1 leaves only the level's reference, and the
    // arena forgets the object. Once out of the level, the object is still noted as held until its
    // count reaches 0, hence Destroy(true).
    if (left == int32_t(m_inLevel)) {
        if (left == 0) Destroy(true);
        else Arena()->ForgetHeldObject();
    }
    return uint32_t(left);
}

void TMapComm::LeaveLevel()
{
    m_level = nullptr;
    m_inLevel = false;
    // At 0 nobody else held the object, so the arena has no note to forget. Otherwise it lives on
    // without a level until the last Release.
    if (DropReference() == 0) Destroy(false);
}

void TMapComm::Destroy(bool wasHeld)
{
    // Fetched before the destructor runs, as Arena() reads a member that is gone afterwards. The
    // block is given back while the arena still counts the object as held.
    TObjectArena* arena = Arena();
    if (!arena) {
        delete this;
        return;
    }
    this->~TMapComm();
    arena->Free(this, sizeof(TMapComm));
    if (wasHeld) arena->ForgetHeldObject();
}

TMapCommLevels* TMapComm::Levels() const { return m_level ? m_level->Levels() : nullptr; }

int TMapComm::LevelIndex() const { return m_level ? m_level->LevelIndex() : -1; }

int TMapComm::ObjectIndex() const { return m_level ? m_level->IndexOf(this) : -1; }

std::string TMapComm::TextID() const
{
    // An object without a level gives "-1/-1".
    return std::to_string(LevelIndex()) + "/" + std::to_string(ObjectIndex());
}

TMapMarks* TMapComm::Marks() const
{
    TMapCommLevels* levels = Levels();
    return levels ? levels->CommMarks() : nullptr;
}

TMapMark* TMapComm::Mark() const
{
    TMapMarks* marks = Marks();
    return marks ? marks->Item(m_markIndex) : nullptr;
}

void TMapComm::SetMarkIndex(int32_t index)
{
    TMapMarks* marks = Marks();
    if (marks && index >= 0 && index < marks->Count()) {
        m_markIndex = index;
    } else {
        m_markIndex = -1;
        ClearStates();
    }
    // Needed even for an unchanged index: a symbol's box comes from node 0 and the symbol's
    // extent, a line's from all its nodes.
    RecomputeBox();
}

void TMapComm::SetFillMarkIndex(int32_t index)
{
    TMapMarks* marks = Marks();
    m_fillMarkIndex = marks && index >= 0 && index < marks->Count() ? index : -1;
}

void TMapComm::SetOneSided(bool oneSided)
{
    m_flags = oneSided ? (m_flags | CommObjectFlag::OneSided) : (m_flags & ~CommObjectFlag::OneSided);
}

TMapCommNode* TMapComm::Node(int index) const
{
    return index >= 0 && index < NodesCount() ? m_nodes[size_t(index)] : nullptr;
}

int TMapComm::IndexOfNode(const TMapCommNode* node) const
{
    if (!node) return -1;
    // The node's own position saves a search, but only the pointer comparison proves that the node
    // is this object's. It relies on Renumber after every insertion or removal.
    const int index = node->m_position;
    return index >= 0 && index < NodesCount() && m_nodes[size_t(index)] == node ? index : -1;
}

void TMapComm::Renumber(int from)
{
    for (int k = std::max(from, 0); k < NodesCount(); ++k) m_nodes[size_t(k)]->m_position = k;
}

void TMapComm::RecomputeBox()
{
    // Drawing caches compare this stamp to know whether a box may have moved.
    TMapObject::NoteGeometryChange();
    if (m_nodes.empty()) {
        m_left = m_top = m_hSize = m_vSize = 0;
        return;
    }
    if (IsSymbol()) {
        m_left = m_nodes[0]->X();
        m_top = m_nodes[0]->Y();
        // A symbol index read from a file need not name a symbol.
        const TMapMark* mark = Mark();
        const TSize extent = mark ? mark->Extent() : TSize{};
        m_hSize = extent.Width;
        m_vSize = extent.Height;
        return;
    }
    int32_t left = m_nodes[0]->X(), top = m_nodes[0]->Y(), right = left, bottom = top;
    for (const TMapCommNode* node : m_nodes) {
        left = std::min(left, node->X());
        top = std::min(top, node->Y());
        right = std::max(right, node->X());
        bottom = std::max(bottom, node->Y());
    }
    m_left = left;
    m_top = top;
    // Subtracted in 64 bits: from -2000000000 to 2000000000 is 4000000000, too much for int32_t,
    // so the size is clamped.
    m_hSize = ClampToInt32(int64_t(right) - left);
    m_vSize = ClampToInt32(int64_t(bottom) - top);
}

int TMapComm::AddNode(int32_t x, int32_t y)
{
    const int index = NodesCount();
    m_nodes.Insert(Arena(), size_t(index), NewNode());
    // Set before PlaceNode, which may drop the node again. Appending shifts no other node, so no
    // Renumber is needed.
    m_nodes[size_t(index)]->m_position = index;
    PlaceNode(index, x, y);
    return index;
}

int TMapComm::InsertNode(int index, int32_t x, int32_t y)
{
    if (index < 0 || index > NodesCount()) return -1;
    TMapCommLevels* levels = Levels();
    const int level = LevelIndex(), object = ObjectIndex();
    // Sent before the insertion, while the list still has its old indices.
    if (levels && level >= 0 && object >= 0) levels->NodeLinksChanged(level, object, index, LinkChange::Inserted);
    m_nodes.Insert(Arena(), size_t(index), NewNode());
    Renumber(index);
    PlaceNode(index, x, y);
    return index;
}

bool TMapComm::TouchesNeighbour(int index) const
{
    const TMapCommNode* node = m_nodes[size_t(index)];
    auto samePoint = [node](const TMapCommNode* other) { return other->X() == node->X() && other->Y() == node->Y(); };
    return (index > 0 && samePoint(Node(index - 1))) || (index < NodesCount() - 1 && samePoint(Node(index + 1)));
}

void TMapComm::PlaceNode(int index, int32_t x, int32_t y)
{
    TMapCommLevels* levels = Levels();
    const int level = LevelIndex(), object = ObjectIndex();
    // An object not yet in a level's list has no indices to name its nodes by, so links are left
    // alone.
    const bool linked = levels && level >= 0 && object >= 0;
    if (linked) levels->NodeLinksChanged(level, object, index, LinkChange::Unlinked);
    m_nodes[size_t(index)]->Place(x, y);
    RecomputeBox();
    // A line never keeps two consecutive nodes at one point.
    if (!IsSymbol() && TouchesNeighbour(index)) {
        // DeleteNode tells the levels, recomputes the box and clears the states itself, so nothing
        // remains to be done here.
        DeleteNode(index);
        return;
    }
    // A symbol's anchor node is never joined to anything.
    if (linked && !(IsSymbol() && index == 0)) levels->JoinNode(level, object, index);
    ClearStates();
}

void TMapComm::DeleteNode(int index)
{
    if (index < 0 || index >= NodesCount()) return;
    TMapCommLevels* levels = Levels();
    const int level = LevelIndex(), object = ObjectIndex();
    if (levels && level >= 0 && object >= 0) levels->NodeLinksChanged(level, object, index, LinkChange::Deleted);
    TMapCommNode* node = m_nodes[size_t(index)];
    m_nodes.Erase(size_t(index));
    node->LeaveObject();
    // With node 2 of five gone, the former nodes 3 and 4 become 2 and 3.
    Renumber(index);
    RecomputeBox();
    ClearStates();
}

}  // namespace kartolo
