#include "networks/MapComm.h"

#include <algorithm>

#include "base/SafeMath.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo {

TMapComm::TMapComm(TMapComms* level)
    : m_level(level),
      m_state(MakeRef<TMapCommStatus>(this)),
      m_descriptors(level ? level->ObjectDescriptors() : nullptr),
      m_params(m_descriptors.Get(), this, nullptr)
{
    m_params.LineUp();
}

TMapComm::~TMapComm()
{
    // Destroyed as a whole: the nodes go without link bookkeeping, and any
    // node or state list kept by a script forgets its object.
    for (const auto& node : m_nodes) node->Detach();
    m_state->Detach();
}

TMapCommLevels* TMapComm::Levels() const { return m_level ? m_level->Levels() : nullptr; }

int TMapComm::LevelIndex() const { return m_level ? m_level->LevelIndex() : -1; }

int TMapComm::ObjectIndex() const { return m_level ? m_level->IndexOf(this) : -1; }

std::string TMapComm::TextID() const
{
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
        m_state->Clear();
    }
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
    return index >= 0 && index < NodesCount() ? m_nodes[size_t(index)].Get() : nullptr;
}

int TMapComm::IndexOfNode(const TMapCommNode* node) const
{
    if (!node) return -1;
    const int index = node->m_position;
    return index >= 0 && index < NodesCount() && m_nodes[size_t(index)].Get() == node ? index : -1;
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
    for (const auto& node : m_nodes) {
        left = std::min(left, node->X());
        top = std::min(top, node->Y());
        right = std::max(right, node->X());
        bottom = std::max(bottom, node->Y());
    }
    m_left = left;
    m_top = top;
    m_hSize = ClampToInt32(int64_t(right) - left);
    m_vSize = ClampToInt32(int64_t(bottom) - top);
}

int TMapComm::AddNode(int32_t x, int32_t y)
{
    const int index = NodesCount();
    m_nodes.push_back(MakeRef<TMapCommNode>(this));
    m_nodes.back()->m_position = index;
    PlaceNode(index, x, y);
    return index;
}

int TMapComm::InsertNode(int index, int32_t x, int32_t y)
{
    if (index < 0 || index > NodesCount()) return -1;
    TMapCommLevels* levels = Levels();
    const int level = LevelIndex(), object = ObjectIndex();
    if (levels && level >= 0 && object >= 0) levels->NodeLinksChanged(level, object, index, LinkChange::Inserted);
    m_nodes.insert(m_nodes.begin() + index, MakeRef<TMapCommNode>(this));
    Renumber(index);
    PlaceNode(index, x, y);
    return index;
}

bool TMapComm::TouchesNeighbour(int index) const
{
    const TMapCommNode* node = m_nodes[size_t(index)].Get();
    auto samePoint = [node](const TMapCommNode* other) { return other->X() == node->X() && other->Y() == node->Y(); };
    return (index > 0 && samePoint(Node(index - 1))) || (index < NodesCount() - 1 && samePoint(Node(index + 1)));
}

void TMapComm::PlaceNode(int index, int32_t x, int32_t y)
{
    TMapCommLevels* levels = Levels();
    const int level = LevelIndex(), object = ObjectIndex();
    const bool linked = levels && level >= 0 && object >= 0;
    if (linked) levels->NodeLinksChanged(level, object, index, LinkChange::Unlinked);
    m_nodes[size_t(index)]->Place(x, y);
    RecomputeBox();
    // A line never keeps two consecutive nodes at one point.
    if (!IsSymbol() && TouchesNeighbour(index)) {
        DeleteNode(index);
        return;
    }
    // A symbol's anchor node is never joined to anything.
    if (linked && !(IsSymbol() && index == 0)) levels->JoinNode(level, object, index);
    m_state->Clear();
}

void TMapComm::DeleteNode(int index)
{
    if (index < 0 || index >= NodesCount()) return;
    TMapCommLevels* levels = Levels();
    const int level = LevelIndex(), object = ObjectIndex();
    if (levels && level >= 0 && object >= 0) levels->NodeLinksChanged(level, object, index, LinkChange::Deleted);
    m_nodes[size_t(index)]->Detach();
    m_nodes.erase(m_nodes.begin() + index);
    Renumber(index);
    RecomputeBox();
    m_state->Clear();
}

}  // namespace kartolo
