// Index bookkeeping of links and bindings, checked against a model that
// tracks every link and binding by the identity of what it points at.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "CommFixture.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"

namespace kartolo {
namespace {

using test::CommFixture;
using test::LinksOf;
using Links = std::vector<std::tuple<int, int, int, int>>;

// Checks that stored index triples and layer/object pairs keep pointing at the same thing while
// levels, objects, nodes and map layers are inserted, deleted and swapped. Two tests trace
// hand-made cases with fixed numbers. The third drives the real network and an id-based reference
// through the same random edits: one operation is picked, applied to both sides, and the two are
// compared before the next one. The edits choose their positions from the reference, so they rely
// on that comparison having passed. A run that ends without a difference finishes with a
// byte-exact write, read and write.
TEST(CommBookkeeping, DeletingTheFirstOfThreeLevels)
{
    CommFixture f;
    TMapComm* a = f.Line(0, {{0, 0}, {10, 0}});
    f.Line(1, {{10, 0}, {20, 0}});
    TMapComm* c = f.Line(2, {{20, 0}, {30, 0}});
    // Placement links coincident nodes both ways, while this link is made by hand and goes one
    // way. It points into level 0, so the deletion below has one link to drop and others to
    // renumber.
    c->Node(1)->AddLink({0, 0, 0, LinkCondition});
    TMapCommNode* c0 = c->Node(0);
    ASSERT_EQ(LinksOf(c0), (Links{{1, 0, 1, 0}}));
    // Levels 1 and 2 become 0 and 1. The middle line's link to c0 goes from {2,0,0,0} to
    // {1,0,0,0}, c0's link back goes from {1,0,1,0} to {0,0,1,0}, and the link into the deleted
    // level has no target left and must vanish.
    f.levels->Delete(0);
    EXPECT_EQ(LinksOf(f.levels->Layer(0)->CommObject(0)->Node(1)), (Links{{1, 0, 0, 0}}));
    EXPECT_EQ(LinksOf(c0), (Links{{0, 0, 1, 0}}));
    EXPECT_TRUE(LinksOf(c->Node(1)).empty());
    f.levels->Insert(0);
    EXPECT_EQ(LinksOf(c0), (Links{{1, 0, 1, 0}}));
    (void)a;
}

TEST(CommBookkeeping, BindingsFollowLayerAndObjectChanges)
{
    CommFixture f;
    TMapPage& page = *f.page;
    for (int i = 0; i < 3; ++i) {
        page.AddLayer();
        for (int j = 0; j < 3; ++j) page.Layer(i)->Add(ObjectPolyline);
    }
    TMapComm* line = f.Line(0, {{0, 0}, {1, 0}, {2, 0}});
    struct Step {
        const char* name;
        void (*apply)(TMapPage&);
        TPoint before, after;  // (LayerIndex, ObjectIndex)
    };
    // The pair (1, 2) has a layer on both sides and two objects before it. MoveLayerDown(0) pushes
    // layer 1 up to 0, which gives the upward case without a separate call. Deleting the bound
    // layer or object resets both indices, not just one.
    const Step steps[] = {
        {"layer inserted before", [](TMapPage& p) { p.InsertLayer(1); }, {1, 2}, {2, 2}},
        {"layer inserted after", [](TMapPage& p) { p.InsertLayer(2); }, {1, 2}, {1, 2}},
        {"layer deleted before", [](TMapPage& p) { p.DeleteLayer(0); }, {1, 2}, {0, 2}},
        {"own layer deleted", [](TMapPage& p) { p.DeleteLayer(1); }, {1, 2}, {-1, -1}},
        {"swapped down", [](TMapPage& p) { p.MoveLayerDown(1); }, {1, 2}, {2, 2}},
        {"swapped up", [](TMapPage& p) { p.MoveLayerDown(0); }, {1, 2}, {0, 2}},
        {"object inserted before", [](TMapPage& p) { p.Layer(1)->Insert(0, ObjectBitmap); }, {1, 2}, {1, 3}},
        {"object inserted in another layer", [](TMapPage& p) { p.Layer(0)->Insert(0, ObjectBitmap); }, {1, 2}, {1, 2}},
        {"object deleted before", [](TMapPage& p) { p.Layer(1)->Delete(1); }, {1, 2}, {1, 1}},
        {"own object deleted", [](TMapPage& p) { p.Layer(1)->Delete(2); }, {1, 2}, {-1, -1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Each step starts from three layers of three objects.
        while (page.LayerCount() > 3) page.DeleteLayer(page.LayerCount() - 1);
        while (page.LayerCount() < 3) page.AddLayer();
        // After a layer deletion the added layer is empty, and after an object insertion a layer
        // holds four; both are brought back to three. The layer count is restored first because
        // Layer(i) must exist for i up to 2.
        for (int i = 0; i < 3; ++i) {
            while (page.Layer(i)->Count() > 3) page.Layer(i)->Delete(0);
            while (page.Layer(i)->Count() < 3) page.Layer(i)->Add(ObjectPolyline);
        }
        // Set after the rebuild, since the rebuild's own inserts and deletes can move or clear a
        // binding as well.
        line->Node(1)->SetBinding(step.before.X, step.before.Y);
        // The -1 pair must pass through the edits unchanged; a shift that treated it as an
        // ordinary index could turn it into 0 or -2.
        line->Node(0)->SetBinding(-1, -1);
        step.apply(page);
        EXPECT_EQ(line->Node(1)->LayerIndex(), step.after.X);
        EXPECT_EQ(line->Node(1)->ObjectIndex(), step.after.Y);
        EXPECT_EQ(line->Node(0)->LayerIndex(), -1);
        EXPECT_EQ(line->Node(0)->ObjectIndex(), -1);
    }
}

// The reference: nodes, objects and map objects are numbered once and
// links and bindings hold those numbers.
struct RefNode {
    // Handed out once and not reused within a run, so a link to a deleted node can't come to mean
    // a newer one.
    int id;
    int32_t x, y;
    // The order counts: the comparison matches link i here with link i of the real node.
    std::vector<std::pair<int, int32_t>> links;  // target node id, kind
    int bound = -1;                              // map object id
};
struct RefObject {
    bool symbol;
    std::vector<int> nodes;
};

class Reference {
public:
    // Positions exist only as places in these nested vectors. Inserting or erasing therefore
    // renumbers the model's nodes without touching a stored link.
    std::vector<std::vector<RefObject>> levels;
    std::map<int, RefNode> nodes;
    std::vector<std::vector<int>> layers;  // map object ids

    // Needs valid positions: the vector accesses are unchecked, while an id missing from the map
    // makes at() throw.
    RefNode& NodeAt(int l, int o, int k) { return nodes.at(levels[size_t(l)][size_t(o)].nodes[size_t(k)]); }

    // Drops links into the deleted set and then the nodes themselves; the links that remain keep
    // their relative order. Callers take the ids out of the level lists first, so they must pass a
    // list that survives that erasure.
    void Unlink(const std::vector<int>& gone)
    {
        for (auto& [id, node] : nodes)
            std::erase_if(node.links, [&](const auto& link) {
                return std::find(gone.begin(), gone.end(), link.first) != gone.end();
            });
        for (int id : gone) nodes.erase(id);
    }
    void DeleteNode(int l, int o, int k)
    {
        auto& list = levels[size_t(l)][size_t(o)].nodes;
        const int id = list[size_t(k)];
        list.erase(list.begin() + k);
        Unlink({id});
    }
    void DeleteObject(int l, int o)
    {
        auto& objects = levels[size_t(l)];
        // A copy, because the erase below destroys the object that owns the list.
        const std::vector<int> gone = objects[size_t(o)].nodes;
        objects.erase(objects.begin() + o);
        Unlink(gone);
    }
    void DeleteLevel(int l)
    {
        std::vector<int> gone;
        for (const RefObject& object : levels[size_t(l)]) gone.insert(gone.end(), object.nodes.begin(), object.nodes.end());
        levels.erase(levels.begin() + l);
        Unlink(gone);
    }
    // The node as placement leaves it: dropped beside a node at its point on
    // a line, else joined to every node at its point but symbol anchors.
    void PlaceNode(int l, int o, int k, int32_t x, int32_t y, int id)
    {
        RefObject& object = levels[size_t(l)][size_t(o)];
        // Reads the list after the insertion, so k - 1 and k + 1 are the new node's neighbours.
        auto at = [&](int index) { return nodes.at(object.nodes[size_t(index)]); };
        object.nodes.insert(object.nodes.begin() + k, id);
        nodes[id] = RefNode{id, x, y, {}, -1};
        const int count = int(object.nodes.size());
        // For a line (0,0), (10,0), placing (10,0) at index 1 finds the same point at index 2
        // after the insertion, and the node is taken out again. Only direct neighbours count: a
        // line that returns to an earlier point keeps the node and links the two.
        if (!object.symbol && ((k > 0 && at(k - 1).x == x && at(k - 1).y == y) ||
                               (k < count - 1 && at(k + 1).x == x && at(k + 1).y == y))) {
            DeleteNode(l, o, k);
            return;
        }
        // A node placed at index 0 of a symbol becomes its anchor and gets no links, whatever else
        // lies at the point.
        if (object.symbol && k == 0) return;
        // Scanning by level, object and node fixes the order of the new node's links. On the other
        // side the link goes to the end of the candidate's list.
        for (const auto& level : levels)
            for (const RefObject& other : level)
                for (size_t n = other.symbol ? 1 : 0; n < other.nodes.size(); ++n) {
                    RefNode& candidate = nodes.at(other.nodes[n]);
                    // The new node is in the lists already, so it has to skip itself.
                    if (candidate.id == id || candidate.x != x || candidate.y != y) continue;
                    nodes.at(id).links.push_back({candidate.id, LinkPlain});
                    candidate.links.push_back({id, LinkPlain});
                }
    }
    // Map object ids start at 0, which leaves -1 free as the unbound mark.
    void UnbindMapObjects(const std::vector<int>& gone)
    {
        for (auto& [id, node] : nodes)
            if (std::find(gone.begin(), gone.end(), node.bound) != gone.end()) node.bound = -1;
    }
};

class RandomEdits {
public:
    explicit RandomEdits(uint32_t seed) : m_random(seed)
    {
        m_symbol = m_f.RectangleSymbol(0, 0, 2, 2);
    }

    void Run(int steps)
    {
        for (int step = 0; step < steps; ++step) {
            m_lastOp.clear();
            ApplyOne();
            Compare();
            // An ASSERT in Compare leaves just that function, so the run has to ask for failures
            // itself. Stopping here also keeps later edits from using reference positions that the
            // real network may not have.
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "after step " << step << ": " << m_lastOp;
                return;
            }
        }
        RoundTrip();
    }

private:
    // Yields 0 to n - 1, and 0 without a draw when n isn't positive.
    int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // Three values per axis give nine points, so new nodes often coincide, and both placement
    // links and dropped duplicates come up in short runs.
    int32_t Coord() { return Pick(3) * 10; }

    void ApplyOne()
    {
        // Of 100 values, 6 edit levels, 12 edit objects, 42 add nodes, 10 delete nodes, 6 add
        // links, 6 bind and 18 edit the map. Adding outweighs deleting, which keeps nodes around
        // for the link and binding edits.
        const int roll = Pick(100);
        if (roll < 6) EditLevels();
        else if (roll < 18) EditObjects();
        else if (roll < 60) AddNodes();
        else if (roll < 70) DeleteNode();
        else if (roll < 76) AddLink();
        else if (roll < 82) Bind();
        else EditMap();
    }

    void EditLevels()
    {
        TMapCommLevels& levels = *m_f.levels;
        const int count = levels.Count(), op = Pick(3), at = Pick(count + 1);
        if (op == 0) {
            m_lastOp = "add level";
            levels.Add();
            m_ref.levels.emplace_back();
        } else if (op == 1) {
            m_lastOp = "insert level " + std::to_string(at);
            levels.Insert(at);
            m_ref.levels.insert(m_ref.levels.begin() + at, std::vector<RefObject>{});
        } else if (count > 0) {
            const int l = Pick(count);
            m_lastOp = "delete level " + std::to_string(l);
            levels.Delete(l);
            m_ref.DeleteLevel(l);
        }
    }

    void EditObjects()
    {
        if (m_ref.levels.empty()) return EditLevels();
        const int l = Pick(int(m_ref.levels.size()));
        TMapComms& level = *m_f.levels->Layer(l);
        const int count = level.Count(), op = Pick(3);
        if (op < 2) {
            const int at = op == 0 ? count : Pick(count + 1);
            const bool symbol = Pick(4) == 0;
            m_lastOp = "insert object " + std::to_string(l) + "/" + std::to_string(at) + (symbol ? " symbol" : "");
            if (op == 0) level.Add();
            else level.Insert(at);
            // Set while the object is still empty, so that its first node is already placed as an
            // anchor.
            if (symbol) level.CommObject(at)->SetMarkIndex(m_symbol);
            m_ref.levels[size_t(l)].insert(m_ref.levels[size_t(l)].begin() + at, RefObject{symbol, {}});
        } else if (count > 0) {
            const int o = Pick(count);
            m_lastOp = "delete object " + std::to_string(l) + "/" + std::to_string(o);
            level.Delete(o);
            m_ref.DeleteObject(l, o);
        }
    }

    // A random existing object as (level, object), or false.
    bool PickObject(int& l, int& o)
    {
        std::vector<std::pair<int, int>> all;
        for (size_t i = 0; i < m_ref.levels.size(); ++i)
            for (size_t j = 0; j < m_ref.levels[i].size(); ++j) all.emplace_back(int(i), int(j));
        if (all.empty()) return false;
        std::tie(l, o) = all[size_t(Pick(int(all.size())))];
        return true;
    }
    bool PickNode(int& l, int& o, int& k)
    {
        std::vector<std::tuple<int, int, int>> all;
        for (size_t i = 0; i < m_ref.levels.size(); ++i)
            for (size_t j = 0; j < m_ref.levels[i].size(); ++j)
                for (size_t n = 0; n < m_ref.levels[i][j].nodes.size(); ++n) all.emplace_back(int(i), int(j), int(n));
        if (all.empty()) return false;
        std::tie(l, o, k) = all[size_t(Pick(int(all.size())))];
        return true;
    }

    void AddNodes()
    {
        int l, o;
        // The fallbacks chain from node to object to level edits, so an empty network gets built
        // up instead of wasting the step.
        if (!PickObject(l, o)) return EditObjects();
        TMapComm& object = *m_f.levels->Layer(l)->CommObject(o);
        const int count = object.NodesCount();
        const bool append = Pick(2) == 0;
        const int at = append ? count : Pick(count + 1);
        const int32_t x = Coord(), y = Coord();
        m_lastOp = "node " + std::to_string(l) + "/" + std::to_string(o) + "/" + std::to_string(at) + " at " +
                   std::to_string(x) + "," + std::to_string(y);
        // The call must report the requested position even when the node is dropped as a duplicate
        // of its neighbour.
        const int result = append ? object.AddNode(x, y) : object.InsertNode(at, x, y);
        EXPECT_EQ(result, at);
        m_ref.PlaceNode(l, o, at, x, y, m_nextNode++);
    }

    void DeleteNode()
    {
        int l, o, k;
        if (!PickNode(l, o, k)) return AddNodes();
        m_lastOp = "delete node " + std::to_string(l) + "/" + std::to_string(o) + "/" + std::to_string(k);
        m_f.levels->Layer(l)->CommObject(o)->DeleteNode(k);
        m_ref.DeleteNode(l, o, k);
    }

    void AddLink()
    {
        int l, o, k, tl, to, tk;
        if (!PickNode(l, o, k) || !PickNode(tl, to, tk)) return;
        // Kinds 1 and 2 leave 0 to the links that placement makes. The two picks may be the same
        // node or a pair already linked; the link is added regardless, in one direction.
        const int32_t kind = 1 + Pick(2);
        m_lastOp = "link";
        m_f.levels->NodeAt(l, o, k)->AddLink({tl, to, tk, kind});
        m_ref.NodeAt(l, o, k).links.push_back({m_ref.NodeAt(tl, to, tk).id, kind});
    }

    void Bind()
    {
        int l, o, k;
        if (!PickNode(l, o, k) || m_ref.layers.empty()) return;
        const int layer = Pick(int(m_ref.layers.size()));
        if (m_ref.layers[size_t(layer)].empty()) return;
        const int index = Pick(int(m_ref.layers[size_t(layer)].size()));
        m_lastOp = "bind to " + std::to_string(layer) + "/" + std::to_string(index);
        m_f.levels->NodeAt(l, o, k)->SetBinding(layer, index);
        m_ref.NodeAt(l, o, k).bound = m_ref.layers[size_t(layer)][size_t(index)];
    }

    void EditMap()
    {
        TMapPage& page = *m_f.page;
        const int layers = page.LayerCount(), op = Pick(5);
        // Without layers the other operations have nothing to act on, so they turn into an
        // insertion.
        if (op == 0 || layers == 0) {
            const int at = Pick(layers + 1);
            m_lastOp = "insert layer " + std::to_string(at);
            page.InsertLayer(at);
            m_ref.layers.insert(m_ref.layers.begin() + at, std::vector<int>{});
        } else if (op == 1) {
            const int at = Pick(layers);
            m_lastOp = "delete layer " + std::to_string(at);
            page.DeleteLayer(at);
            // Must precede the erase, which would destroy the id list being passed.
            m_ref.UnbindMapObjects(m_ref.layers[size_t(at)]);
            m_ref.layers.erase(m_ref.layers.begin() + at);
        } else if (op == 2) {
            const int at = Pick(layers);
            m_lastOp = "move layer down " + std::to_string(at);
            // A result equal to at means nothing moved. Swapping only after a real move also keeps
            // at + 1 in range. The model's bindings need no change, since they hold object ids.
            if (page.MoveLayerDown(at) != at) std::swap(m_ref.layers[size_t(at)], m_ref.layers[size_t(at) + 1]);
        } else {
            const int layer = Pick(layers);
            TMapObjects& objects = *page.Layer(layer);
            auto& ids = m_ref.layers[size_t(layer)];
            if (op == 3 || ids.empty()) {
                const int at = Pick(int(ids.size()) + 1);
                m_lastOp = "insert map object " + std::to_string(layer) + "/" + std::to_string(at);
                objects.Insert(at, ObjectPolyline);
                // Assigning replaces an entry left under the same address by an object whose layer
                // was deleted.
                m_mapIds[objects.Item(at)] = m_nextMapObject;
                ids.insert(ids.begin() + at, m_nextMapObject++);
            } else {
                const int at = Pick(int(ids.size()));
                m_lastOp = "delete map object " + std::to_string(layer) + "/" + std::to_string(at);
                // The pointer is the key, so the entry goes before the object does.
                m_mapIds.erase(objects.Item(at));
                objects.Delete(at);
                m_ref.UnbindMapObjects({ids[size_t(at)]});
                ids.erase(ids.begin() + at);
            }
        }
    }

    // Translates an index pair into the reference's number. Both indices at -1 mean unbound;
    // otherwise an object unknown to the map yields -2, which no reference node holds, so the
    // comparison fails.
    int MapIdOf(const TMapCommNode& node) const
    {
        if (node.LayerIndex() == -1 && node.ObjectIndex() == -1) return -1;
        const TMapObject* object = node.MapObject();
        auto found = m_mapIds.find(object);
        return found == m_mapIds.end() ? -2 : found->second;
    }

    void Compare()
    {
        const TMapCommLevels& levels = *m_f.levels;
        ASSERT_EQ(levels.Count(), int(m_ref.levels.size()));
        for (int l = 0; l < levels.Count(); ++l) {
            ASSERT_EQ(levels.Layer(l)->Count(), int(m_ref.levels[size_t(l)].size()));
            for (int o = 0; o < levels.Layer(l)->Count(); ++o) {
                const TMapComm& object = *levels.Layer(l)->CommObject(o);
                ASSERT_EQ(object.NodesCount(), int(m_ref.levels[size_t(l)][size_t(o)].nodes.size())) << l << "/" << o;
                for (int k = 0; k < object.NodesCount(); ++k) CompareNode(*object.Node(k), m_ref.NodeAt(l, o, k));
            }
        }
    }

    void CompareNode(const TMapCommNode& node, const RefNode& expected)
    {
        ASSERT_EQ(node.X(), expected.x);
        ASSERT_EQ(node.Y(), expected.y);
        ASSERT_EQ(node.LinksCount(), int(expected.links.size())) << "node " << expected.id;
        for (int i = 0; i < node.LinksCount(); ++i) {
            const TMapCommLink& link = *node.Link(i);
            // Checked before the level number indexes the reference below.
            ASSERT_LT(link.LinkLevel, int(m_ref.levels.size()));
            const TMapCommNode* target = m_f.levels->LinkTarget(link);
            ASSERT_NE(target, nullptr) << "node " << expected.id << " link " << i;
            const RefNode& want = m_ref.nodes.at(expected.links[size_t(i)].first);
            // Compares identities rather than numbers: the real triple is resolved through the
            // reference's current positions and must lead to the node the link was made to.
            ASSERT_EQ(m_ref.NodeAt(link.LinkLevel, link.LinkObject, link.LinkNode).id, want.id);
            ASSERT_EQ(link.LinkKind, expected.links[size_t(i)].second);
        }
        ASSERT_EQ(MapIdOf(node), expected.bound) << "node " << expected.id;
    }

    void RoundTrip()
    {
        ByteWriter out;
        m_f.levels->Write(out);
        const std::vector<uint8_t> bytes = out.TakeBytes();
        TMapCommLevels copy(m_f.doc->CommMarks(), nullptr);
        ASSERT_EQ(copy.Read(ByteReader(bytes.data(), bytes.size()), 0), bytes.size());
        ByteWriter again;
        copy.Write(again);
        // Comparing bytes also covers stored fields that the model doesn't track, such as node
        // flags.
        EXPECT_EQ(again.Bytes(), bytes);
    }

    std::mt19937 m_random;
    CommFixture m_f;
    Reference m_ref;
    int m_symbol = 0;
    int m_nextNode = 0;
    int m_nextMapObject = 0;
    std::map<const TMapObject*, int> m_mapIds;
    std::string m_lastOp;
};

TEST(CommBookkeeping, RandomEditsMatchAnIdentityModel)
{
    // With the same standard library a seed replays the same edits, so the seed in the trace is
    // enough to repeat a failure. A passing test makes 300 runs of 400 steps, 120,000 in total.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomEdits(seed).Run(400);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace kartolo
