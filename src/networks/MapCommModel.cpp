// The activity model: sources spread activity through links and along
// conducting objects; bound map objects take the colours that reach them.

#include "model/MapObject.h"
#include "networks/MapCommLevels.h"

namespace kartolo {
namespace {

using namespace CommNodeFlag;

// Sources keep their own colours; everything else takes the colours of the
// node it was reached from.
void Colour(TMapCommNode* node, const TMapCommNode* from)
{
    if (node->Has(Source)) return;
    if (from) {
        node->SetActiveColor(from->ActiveColor());
        node->SetPassiveColor(from->PassiveColor());
    }
    if (!node->Has(Bound)) return;
    TMapObject* object = node->MapObject();
    if (!object) return;
    const uint32_t top = uint32_t(object->Color()) & 0xFF000000u;
    const uint32_t active = uint32_t(node->ActiveColor()), passive = uint32_t(node->PassiveColor());
    const uint32_t color = node->Has(Active) ? (top | active) : ((top | (passive & 0xFFFFFFu)) & (passive | 0xFFFFFFu));
    object->SetColor(int32_t(color));
}

void Reach(TMapCommNode* node, int32_t how, const TMapCommNode* from)
{
    node->SetFlags(node->Flags() | Active | how);
    Colour(node, from);
}

}  // namespace

void TMapCommLevels::BuildModel()
{
    for (const auto& level : m_levels) {
        for (const auto& object : level->m_objects) {
            for (TMapCommNode* node : object->m_nodes) {
                node->SetFlags(node->Flags() & ~Computed);
                Colour(node, nullptr);
            }
        }
    }
    for (const auto& level : m_levels) {
        for (const auto& object : level->m_objects) {
            for (TMapCommNode* node : object->m_nodes) {
                if (!node->Has(Source)) continue;
                if (++m_listMark == 0) ForgetListMarks();
                SpreadFrom(node, m_listMark);
            }
        }
    }
}

void TMapCommLevels::ForgetListMarks()
{
    for (const auto& level : m_levels) {
        for (const auto& object : level->m_objects) {
            object->m_sweepMark = 0;
            for (TMapCommNode* node : object->m_nodes) node->m_listMark = 0;
        }
    }
    m_listMark = 1;
}

void TMapCommLevels::SpreadFrom(TMapCommNode* source, uint32_t mark)
{
    std::vector<TMapCommNode*> list{source};
    source->m_listMark = mark;
    source->SetFlag(Active, true);
    for (size_t i = 0; i < list.size(); ++i) Process(list[i], mark, list);
}

void TMapCommLevels::Process(TMapCommNode* node, uint32_t mark, std::vector<TMapCommNode*>& list)
{
    if (!node->Has(Active) || !node->Owner()) return;
    const int level = node->Owner()->LevelIndex();
    auto append = [&](TMapCommNode* target) {
        target->m_listMark = mark;
        list.push_back(target);
    };
    bool blocked = false;
    for (const TMapCommLink& link : node->m_links) {
        TMapCommNode* target = LinkTarget(link);
        if (!target) continue;
        switch (link.LinkKind) {
        case LinkPlain:
            if (link.LinkLevel == level && target->m_listMark != mark) {
                Reach(target, ReachedByLink, node);
                append(target);
            }
            break;
        case LinkCondition:
            if (link.LinkLevel <= level && !target->Has(Active)) blocked = true;
            break;
        case LinkFeed:
            if (link.LinkLevel >= level) {
                Reach(target, ReachedByLink, node);
                if (target->m_listMark != mark) append(target);
            }
            break;
        default:
            break;
        }
    }
    if (node->Has(Conducts) && !blocked) SweepAlong(node, mark, list);
}

// Once a sweep of an object from index s has run for a work list, every
// conducting node from s on is in the list, so a later sweep of the same
// list only has the nodes before s left to look at.
void TMapCommLevels::SweepAlong(TMapCommNode* node, uint32_t mark, std::vector<TMapCommNode*>& list)
{
    TMapComm* object = node->Owner();
    const int from = object->OneSided() ? object->IndexOfNode(node) : 0;
    int to = object->NodesCount();
    if (object->m_sweepMark == mark) {
        if (from >= object->m_sweptFrom) return;
        to = object->m_sweptFrom;
    }
    object->m_sweepMark = mark;
    object->m_sweptFrom = from;
    for (int k = from; k < to; ++k) {
        TMapCommNode* other = object->m_nodes[size_t(k)];
        if (other == node || !other->Has(Conducts) || other->m_listMark == mark) continue;
        Reach(other, ReachedAlong, node);
        other->m_listMark = mark;
        list.push_back(other);
    }
}

}  // namespace kartolo
