/*
 * Holds the ordered list of network levels and keeps two kinds of stored indices in step with
 * structural changes: links between nodes, and bindings from nodes to map objects. Insert and
 * Delete send link edits through EditLinks and Renumber before they touch the list, while the
 * page's layer and object notices go through Rebind. Those notices must arrive before the page
 * changes, because the ranges to shift are taken from its current counts. Read rebuilds the list
 * from a chunk and Write stores it.
 */
#include "networks/MapCommLevels.h"

#include <algorithm>
#include <limits>

#include "base/Chunk.h"
#include "base/SafeMath.h"
#include "model/LayerListObserver.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"

namespace kartolo {

TMapCommLevels::~TMapCommLevels() { Clear(); }

TMapComms* TMapCommLevels::Layer(int index) const
{
    return index >= 0 && index < Count() ? m_levels[size_t(index)].Get() : nullptr;
}

int TMapCommLevels::IndexOf(const TMapComms* level) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_levels[size_t(i)].Get() == level) return i;
    return -1;
}

// The document's own levels have no page, so their changes are announced to nobody.
void TMapCommLevels::LevelsChanged() const
{
    if (m_page && m_page->LayerListObserver()) m_page->LayerListObserver()->LayerListChanged(m_page);
}

int TMapCommLevels::Add()
{
    m_levels.push_back(MakeRef<TMapComms>(this));
    LevelsChanged();
    return Count() - 1;
}

void TMapCommLevels::Insert(int index)
{
    if (index < 0 || index > Count()) return;
    // With three levels and index 1, links to levels 1 and 2 become 2 and 3, and links to level 0
    // stay.
    LevelLinksChanged(index, LinkChange::Inserted);
    m_levels.insert(m_levels.begin() + index, MakeRef<TMapComms>(this));
    LevelsChanged();
}

void TMapCommLevels::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    // Deleting level 1 of three drops the links to 1 and turns links to 2 into links to 1.
    LevelLinksChanged(index, LinkChange::Deleted);
    m_levels[size_t(index)]->Detach();
    m_levels.erase(m_levels.begin() + index);
    LevelsChanged();
}

void TMapCommLevels::Clear()
{
    // Levels are reference-counted and may outlive this list in someone else's hands, so each is
    // detached before its reference is dropped.
    for (const auto& level : m_levels) level->Detach();
    m_levels.clear();
}

TMapComms* TMapCommLevels::FindByKey(std::string_view key) const
{
    for (const auto& level : m_levels)
        if (level->LevelKey() == key) return level.Get();
    return nullptr;
}

TMapComm* TMapCommLevels::CommObjectAt(int level, int object) const
{
    const TMapComms* comms = Layer(level);
    return comms ? comms->CommObject(object) : nullptr;
}

TMapCommNode* TMapCommLevels::NodeAt(int level, int object, int node) const
{
    const TMapComm* comm = CommObjectAt(level, object);
    return comm ? comm->Node(node) : nullptr;
}

TMapObject* TMapCommLevels::MapObjectAt(int layer, int object) const
{
    const TMapObjects* objects = m_page ? m_page->Layer(layer) : nullptr;
    return objects ? objects->Item(object) : nullptr;
}

namespace {

// Applies `change` at `at` to one index of a link; false when the link must go.
bool Renumber(int32_t& index, int at, LinkChange change)
{
    if (change == LinkChange::Inserted) {
        // A damaged file may hold the largest index; it cannot name anything anyway.
        if (index >= at && index < std::numeric_limits<int32_t>::max()) ++index;
        return true;
    }
    if (index == at) return false;
    // Unlinked gets here too, but its item keeps its place, so later indices must not move.
    if (change == LinkChange::Deleted && index > at) --index;
    return true;
}

}  // namespace

template <class Keep>
void TMapCommLevels::EditLinks(Keep keep)
{
    for (const auto& level : m_levels) {
        for (const auto& object : level->m_objects) {
            for (TMapCommNode* node : object->m_nodes) node->FilterLinks(keep);
        }
    }
}

void TMapCommLevels::LevelLinksChanged(int at, LinkChange change)
{
    // Renumber edits the link in place through the reference, and its result decides whether the
    // link stays.
    EditLinks([&](TMapCommLink& link) { return Renumber(link.LinkLevel, at, change); });
}

void TMapCommLevels::ObjectLinksChanged(int level, int at, LinkChange change)
{
    // An object index means something only within its level, so links into other levels are kept
    // before Renumber sees them.
    EditLinks([&](TMapCommLink& link) { return link.LinkLevel != level || Renumber(link.LinkObject, at, change); });
}

void TMapCommLevels::NodeLinksChanged(int level, int object, int at, LinkChange change)
{
    EditLinks([&](TMapCommLink& link) {
        return link.LinkLevel != level || link.LinkObject != object || Renumber(link.LinkNode, at, change);
    });
}

void TMapCommLevels::JoinNode(int level, int object, int node)
{
    TMapCommNode* placed = NodeAt(level, object, node);
    if (!placed) return;
    for (int l = 0; l < Count(); ++l) {
        const TMapComms* comms = m_levels[size_t(l)].Get();
        for (int o = 0; o < comms->Count(); ++o) {
            const TMapComm* other = comms->CommObject(o);
            // A symbol's anchor node is never joined.
            for (int k = other->IsSymbol() ? 1 : 0; k < other->NodesCount(); ++k) {
                TMapCommNode* candidate = other->Node(k);
                if (candidate == placed || candidate->X() != placed->X() || candidate->Y() != placed->Y()) continue;
                // Each side gets a record holding the other side's indices; the model build
                // follows records one way only, so both are needed for activity to pass in either
                // direction.
                placed->PushLink({l, o, k, LinkPlain});
                candidate->PushLink({level, object, node, LinkPlain});
            }
        }
    }
}

// Called before the change, so these are the old last indices.  Bindings
// beyond them name nothing and stay as they are.
int32_t TMapCommLevels::LastLayerIndex() const { return m_page ? m_page->LayerCount() - 1 : -1; }

int32_t TMapCommLevels::LastObjectIndex(int layer) const
{
    // The -1 for a missing page or layer makes the range handed to Rebind empty, so no index is
    // shifted.
    const TMapObjects* objects = m_page ? m_page->Layer(layer) : nullptr;
    return objects ? objects->Count() - 1 : -1;
}

void TMapCommLevels::Rebind(BindingScope scope, int32_t layer, std::optional<int32_t> match, int32_t newIndex,
                            int32_t shift, int32_t low, int32_t high)
{
    for (const auto& level : m_levels) {
        for (const auto& object : level->m_objects) {
            for (TMapCommNode* node : object->m_nodes) {
                // Equal object indices in different layers name different objects.
                if (scope == BindingScope::Object && node->m_layerIndex != layer) continue;
                int32_t& index = scope == BindingScope::Layer ? node->m_layerIndex : node->m_objectIndex;
                // A match excludes the shift, so an index that was just replaced cannot be moved a
                // second time.
                if (match && index == *match) {
                    if (newIndex == -1) node->SetBinding(-1, -1);
                    else index = newIndex;
                } else if (index >= low && index <= high) {
                    index += shift;
                }
            }
        }
    }
}

void TMapCommLevels::LayerInserted(int index)
{
    // With layers 0 to 3 and an insert at 2, bindings to 2 and 3 become 3 and 4; unbound nodes, at
    // -1, lie below the range.
    Rebind(BindingScope::Layer, 0, std::nullopt, 0, +1, index, LastLayerIndex());
}

void TMapCommLevels::LayerDeleted(int index)
{
    Rebind(BindingScope::Layer, 0, index, -1, -1, index + 1, LastLayerIndex());
}

void TMapCommLevels::LayersSwapped(int a, int b)
{
    if (a == b) return;
    // For a = 2 and b = 3, the match turns 2 into 3, and the one-index range [3, 3] moves by -1 to
    // 2, in a single pass.
    Rebind(BindingScope::Layer, 0, a, b, a - b, b, b);
}

void TMapCommLevels::ObjectInserted(int layer, int index)
{
    Rebind(BindingScope::Object, layer, std::nullopt, 0, +1, index, LastObjectIndex(layer));
}

void TMapCommLevels::ObjectDeleted(int layer, int index)
{
    Rebind(BindingScope::Object, layer, index, -1, -1, index + 1, LastObjectIndex(layer));
}

void TMapCommLevels::WidenBox(TBox& box, bool& any) const
{
    // Edges are kept in 64 bits because X + Width may pass the 32-bit range: 2147483000 + 1000 is
    // 2147484000, above 2147483647.
    int64_t left = box.X, top = box.Y;
    int64_t right = left + box.Width, bottom = top + box.Height;
    for (const auto& level : m_levels) {
        for (const auto& object : level->m_objects) {
            const TBox b = object->Box();
            const int64_t r = int64_t(b.X) + b.Width, d = int64_t(b.Y) + b.Height;
            // The first object box replaces the caller's values instead of joining them, so an
            // unset box at the origin does not stretch the result.
            if (!any) {
                left = b.X, top = b.Y, right = r, bottom = d;
                any = true;
                continue;
            }
            left = std::min<int64_t>(left, b.X);
            top = std::min<int64_t>(top, b.Y);
            right = std::max(right, r);
            bottom = std::max(bottom, d);
        }
    }
    box = {ClampToInt32(left), ClampToInt32(top), ClampToInt32(right - left), ClampToInt32(bottom - top)};
}

size_t TMapCommLevels::Read(const ByteReader& in, size_t offset)
{
    // Clearing comes before the header check, so a failed read also leaves an empty list.
    Clear();
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != CommTag::Levels) return chunk->End();
    ByteReader r = PayloadReader(in, *chunk);
    size_t pos = r.Pos();
    // A damaged level chunk ends the list.
    while (pos && pos < r.Limit() && ReadChunkHeader(r, pos)) pos = m_levels[size_t(Add())]->Read(r, pos);
    return chunk->End();
}

void TMapCommLevels::Write(ByteWriter& out) const
{
    ChunkScope levels(out, CommTag::Levels);
    // Index order matters here, since the links stored in the nodes address levels by position.
    for (const auto& level : m_levels) level->Write(out);
}

}  // namespace kartolo
