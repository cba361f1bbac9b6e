#pragma once
// The network levels of a page or of the document (chunk 0x00100001).
//
// Links address nodes by (level, object, node) indices within one
// TMapCommLevels, so every structural change of a level, an object or a node
// list rewrites the links of every node here.  The page and its layers tell
// the levels about every change of the layer list and of each layer's
// objects, so that nodes bound to map objects keep pointing at the same objects.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "networks/MapCommLink.h"
#include "networks/MapCommTags.h"
#include "networks/MapComms.h"

namespace kartolo {

class TMapMarks;
class TMapObject;
class TMapPage;

class TMapCommLevels : public TRefCounted {
public:
    // `commMarks` is the document's network symbol list (not owned); `page`
    // is the owning page, none for the document's own levels.
    TMapCommLevels(TMapMarks* commMarks, TMapPage* page) : m_commMarks(commMarks), m_page(page) {}
    ~TMapCommLevels() override;

    TMapMarks* CommMarks() const { return m_commMarks; }
    TMapPage* Page() const { return m_page; }

    int Count() const { return int(m_levels.size()); }
    // None outside 0 .. Count() - 1.
    TMapComms* Layer(int index) const;
    int IndexOf(const TMapComms* level) const;
    // Appends a new empty level; nothing is renumbered.
    int Add();
    // Ignored unless 0 <= index <= Count(); links to later levels move up.
    void Insert(int index);
    // Ignored outside the range; links into the level go, later ones move down.
    void Delete(int index);
    // Releases every level as a whole, without bookkeeping.
    void Clear();

    // The level selected in the layers editor, -1 initially.
    int CurrentLevel() const { return m_currentLevel; }
    void SetCurrentLevel(int index) { m_currentLevel = index; }

    // The first level whose LevelKey is exactly `key`, or none.
    TMapComms* FindByKey(std::string_view key) const;
    // Resolution of indices as links and bindings hold them; none when any
    // index names nothing.
    TMapComm* CommObjectAt(int level, int object) const;
    TMapCommNode* NodeAt(int level, int object, int node) const;
    TMapCommNode* LinkTarget(const TMapCommLink& link) const { return NodeAt(link.LinkLevel, link.LinkObject, link.LinkNode); }
    // The map object of the page's layer `layer`; none without a page.
    TMapObject* MapObjectAt(int layer, int object) const;

    // Recomputes the activity of every node from the sources and recolours
    // the bound map objects.
    void BuildModel();

    // Layer list of the page, called before the change: a layer inserted at
    // `index` (later layers move up), deleted at `index`, or layers `a` and
    // `b` (= a + 1) swapped.
    void LayerInserted(int index);
    void LayerDeleted(int index);
    void LayersSwapped(int a, int b);
    // Objects of the page's layer `layer`, called before the change.
    void ObjectInserted(int layer, int index);
    void ObjectDeleted(int layer, int index);

    // Widens `box` by the box of every network object of every level; `any`
    // tells whether `box` holds something yet, and is set.
    void WidenBox(TBox& box, bool& any) const;

    // Releases all levels, then reads the levels chunk at `offset`.  Returns
    // the offset after the chunk, or 0 when no whole chunk stands there.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    friend class TMapComms;
    friend class TMapComm;

    enum class BindingScope { Layer, Object };

    void LevelsChanged() const;
    // Calls `keep(link)` for every link of every node; links it refuses go.
    template <class Keep>
    void EditLinks(Keep keep);
    // Index bookkeeping of the links of every node of every level.
    void LevelLinksChanged(int at, LinkChange change);
    void ObjectLinksChanged(int level, int at, LinkChange change);
    void NodeLinksChanged(int level, int object, int at, LinkChange change);
    // Joins node (level, object, node) to every other node at its point.
    void JoinNode(int level, int object, int node);
    // The general form of binding bookkeeping: an index equal to `match`
    // becomes `newIndex` (both indices -1 when that is -1); otherwise an
    // index within [low, high] moves by `shift`.  Object scope looks only at
    // nodes bound into layer `layer`.
    void Rebind(BindingScope scope, int32_t layer, std::optional<int32_t> match, int32_t newIndex, int32_t shift,
                int32_t low, int32_t high);
    int32_t LastLayerIndex() const;
    int32_t LastObjectIndex(int layer) const;

    // The model build.
    void ForgetListMarks();
    void SpreadFrom(TMapCommNode* source, uint32_t mark);
    void Process(TMapCommNode* node, uint32_t mark, std::vector<TMapCommNode*>& list);
    void SweepAlong(TMapCommNode* node, uint32_t mark, std::vector<TMapCommNode*>& list);

    TMapMarks* m_commMarks;
    TMapPage* m_page;
    std::vector<Ref<TMapComms>> m_levels;
    int m_currentLevel = -1;
    // Numbers the work lists of the model build, so that list membership is
    // one compare per node.
    uint32_t m_listMark = 0;
};

}  // namespace kartolo
