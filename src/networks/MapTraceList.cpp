#include "networks/MapTraceList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/SafeMath.h"
#include "networks/MapCommTraces.h"

namespace kartolo {
namespace {

// R(10 x Transitions x q^4) with q = Distance / Limit in single precision, a
// result of 0 counting as 1.  A route that has touched the end point has a
// Limit of 0; its divisor counts as 1 so that it keeps its Distance of 0 as q.
int32_t WeightedKey(const TMapNodesList& route)
{
    const int32_t divisor = route.Limit() == 0 ? 1 : route.Limit();
    const float q = float(double(route.Distance()) / divisor);
    const int32_t key = TruncToInt32(std::round(10.0 * route.Transitions() * std::pow(double(q), 4)));
    return key == 0 ? 1 : key;
}

constexpr int LeafMax = 64;
constexpr int InnerMax = 32;
// A child this small is merged into a neighbour when both fit in one node.
constexpr int LeafLow = LeafMax / 4;
constexpr int InnerLow = InnerMax / 4;

// Moves `count` items at `from` by `by` places within each of the columns.
template <typename... T>
void Shift(int from, int count, int by, T*... columns)
{
    (std::memmove(columns + from + by, columns + from, sizeof(T) * size_t(count)), ...);
}

// Appends the `count` items at `from` of each source column to its target,
// which holds `at` items: the columns come as source and target pairs.
template <typename T, typename... Rest>
void CopyColumns(int from, int count, int at, const T* source, T* target, Rest... rest)
{
    std::copy_n(source + from, count, target + at);
    if constexpr (sizeof...(Rest) > 0) CopyColumns(from, count, at, rest...);
}

}  // namespace

static_assert(InnerMax + 1 <= 64, "an inner node's children fit in one mask");

// Nodes keep their figures column by column, so that a scan over a leaf's
// keys or a node's children reads a few cache lines; each holds one item
// more than its largest width until it splits.
struct TMapTraceList::Node {
    explicit Node(bool isLeaf) : leaf(isLeaf) {}
    bool leaf;
    // Entries of a leaf, children of an inner node.
    int count = 0;

    Summary Summarize() const;
    static void Delete(Node* node);
    Node* SplitIfFull();
    // The new right sibling when the node had to split, or none.
    Node* Insert(int index, double key, int32_t distance, TMapNodesList* route);
    void Erase(int index);
    template <typename Skips, typename SkipsAll>
    int FirstStop(int base, int from, const Skips& skips, const SkipsAll& skipsAll) const;
};

struct TMapTraceList::Leaf : Node {
    Leaf() : Node(true) {}
    double keys[LeafMax + 1];
    int32_t distances[LeafMax + 1];
    TMapNodesList* routes[LeafMax + 1];

    Summary Summarize() const
    {
        Summary s;
        s.size = count;
        if (count == 0) return s;
        s.minKey = s.maxKey = keys[0];
        s.maxDistance = distances[0];
        for (int j = 1; j < count; ++j) {
            s.minKey = std::min(s.minKey, keys[j]);
            s.maxKey = std::max(s.maxKey, keys[j]);
            s.maxDistance = std::max(s.maxDistance, distances[j]);
        }
        return s;
    }

    void InsertAt(int index, double key, int32_t distance, TMapNodesList* route)
    {
        Shift(index, count - index, 1, keys, distances, routes);
        keys[index] = key;
        distances[index] = distance;
        routes[index] = route;
        ++count;
    }

    void EraseAt(int index)
    {
        Shift(index + 1, count - index - 1, -1, keys, distances, routes);
        --count;
    }

    // Moves the entries from `from` on to the end of `to`.
    void MoveTail(int from, Leaf& to)
    {
        const int moved = count - from;
        CopyColumns(from, moved, to.count, keys, to.keys, distances, to.distances, routes, to.routes);
        to.count += moved;
        count = from;
    }
};

struct TMapTraceList::Inner : Node {
    Inner() : Node(false) {}
    Node* children[InnerMax + 1];
    int32_t sizes[InnerMax + 1];
    int32_t maxDistances[InnerMax + 1];
    double minKeys[InnerMax + 1];
    double maxKeys[InnerMax + 1];

    Summary SummaryOf(int i) const { return {sizes[i], maxDistances[i], minKeys[i], maxKeys[i]}; }
    void SetSummary(int i, const Summary& s)
    {
        sizes[i] = s.size;
        maxDistances[i] = s.maxDistance;
        minKeys[i] = s.minKey;
        maxKeys[i] = s.maxKey;
    }

    Summary Summarize() const
    {
        Summary s;
        if (count == 0) return s;
        s = SummaryOf(0);
        for (int i = 1; i < count; ++i) {
            s.size += sizes[i];
            s.minKey = std::min(s.minKey, minKeys[i]);
            s.maxKey = std::max(s.maxKey, maxKeys[i]);
            s.maxDistance = std::max(s.maxDistance, maxDistances[i]);
        }
        return s;
    }

    void InsertAt(int i, Node* child, const Summary& s)
    {
        Shift(i, count - i, 1, children, sizes, maxDistances, minKeys, maxKeys);
        children[i] = child;
        SetSummary(i, s);
        ++count;
    }

    void EraseAt(int i)
    {
        Shift(i + 1, count - i - 1, -1, children, sizes, maxDistances, minKeys, maxKeys);
        --count;
    }

    void MoveTail(int from, Inner& to)
    {
        const int moved = count - from;
        CopyColumns(from, moved, to.count, children, to.children, sizes, to.sizes, maxDistances, to.maxDistances,
                    minKeys, to.minKeys, maxKeys, to.maxKeys);
        to.count += moved;
        count = from;
    }

    void MergeSmall(int i);

    // The child holding position `index`, and `index` made relative to it.
    // With `atEnd` a position just past a child's last entry counts as its.
    int ChildAt(int& index, bool atEnd) const
    {
        int i = 0;
        for (; i + 1 < count; ++i) {
            const int size = sizes[i];
            if (index < size || (atEnd && index == size)) break;
            index -= size;
        }
        return i;
    }
};

TMapTraceList::Summary TMapTraceList::Node::Summarize() const
{
    return leaf ? static_cast<const Leaf*>(this)->Summarize() : static_cast<const Inner*>(this)->Summarize();
}

void TMapTraceList::Node::Delete(Node* node)
{
    if (!node) return;
    if (node->leaf) {
        delete static_cast<Leaf*>(node);
        return;
    }
    auto* inner = static_cast<Inner*>(node);
    for (int i = 0; i < inner->count; ++i) Delete(inner->children[i]);
    delete inner;
}

// Splits off the upper half when over the largest width; the new right
// sibling or none.
TMapTraceList::Node* TMapTraceList::Node::SplitIfFull()
{
    if (leaf) {
        auto* self = static_cast<Leaf*>(this);
        if (self->count <= LeafMax) return nullptr;
        auto* right = new Leaf;
        self->MoveTail(self->count / 2, *right);
        return right;
    }
    auto* self = static_cast<Inner*>(this);
    if (self->count <= InnerMax) return nullptr;
    auto* right = new Inner;
    self->MoveTail(self->count / 2, *right);
    return right;
}

TMapTraceList::Node* TMapTraceList::Node::Insert(int index, double key, int32_t distance, TMapNodesList* route)
{
    if (leaf) {
        static_cast<Leaf*>(this)->InsertAt(index, key, distance, route);
        return SplitIfFull();
    }
    auto* self = static_cast<Inner*>(this);
    const int i = self->ChildAt(index, true);
    Node* child = self->children[i];
    if (Node* sibling = child->Insert(index, key, distance, route)) {
        self->SetSummary(i, child->Summarize());
        self->InsertAt(i + 1, sibling, sibling->Summarize());
    } else {
        // Without a split the child's summary only widens by the entry.
        const bool first = self->sizes[i] == 0;
        self->minKeys[i] = first ? key : std::min(self->minKeys[i], key);
        self->maxKeys[i] = first ? key : std::max(self->maxKeys[i], key);
        self->maxDistances[i] = first ? distance : std::max(self->maxDistances[i], distance);
        ++self->sizes[i];
    }
    return SplitIfFull();
}

void TMapTraceList::Node::Erase(int index)
{
    if (leaf) {
        static_cast<Leaf*>(this)->EraseAt(index);
        return;
    }
    auto* self = static_cast<Inner*>(this);
    const int i = self->ChildAt(index, false);
    Node* child = self->children[i];
    child->Erase(index);
    self->SetSummary(i, child->Summarize());
    if (child->count == 0) {
        Delete(child);
        self->EraseAt(i);
    } else {
        self->MergeSmall(i);
    }
}

// Keeps children from thinning out under removals, so that the height
// follows the list's length.
void TMapTraceList::Inner::MergeSmall(int i)
{
    Node* child = children[i];
    if (child->count >= (child->leaf ? LeafLow : InnerLow) || count < 2) return;
    const int left = i > 0 ? i - 1 : i;
    Node* a = children[left];
    Node* b = children[left + 1];
    if (a->count + b->count > (a->leaf ? LeafMax : InnerMax)) return;
    if (a->leaf) static_cast<Leaf*>(b)->MoveTail(0, *static_cast<Leaf*>(a));
    else static_cast<Inner*>(b)->MoveTail(0, *static_cast<Inner*>(a));
    SetSummary(left, a->Summarize());
    Delete(b);
    EraseAt(left + 1);
}

// The first index >= from (this node's first entry being at `base`) where
// `skips` fails, or -1; `skipsAll` tells from a child's summary whether it
// holds for the whole child.
template <typename Skips, typename SkipsAll>
int TMapTraceList::Node::FirstStop(int base, int from, const Skips& skips, const SkipsAll& skipsAll) const
{
    if (leaf) {
        const auto* self = static_cast<const Leaf*>(this);
        for (int j = std::max(0, from - base); j < self->count; ++j)
            if (!skips(self->keys[j], self->distances[j])) return base + j;
        return -1;
    }
    const auto* self = static_cast<const Inner*>(this);
    int i = 0;
    // The children before `from` are passed by their sizes alone.
    while (i < self->count && base + self->sizes[i] <= from) base += self->sizes[i++];
    if (i == self->count) return -1;
    // The children the scan must enter, found without a branch each: a far
    // stop passes dozens of children whose ranges are skipped at random.
    uint64_t enter = base < from ? uint64_t(1) << i : 0;
    for (int c = i; c < self->count; ++c) enter |= uint64_t(!skipsAll(*self, c)) << c;
    while (enter != 0) {
        const int c = std::countr_zero(enter);
        enter &= enter - 1;
        for (; i < c; ++i) base += self->sizes[i];
        const int found = self->children[c]->FirstStop(base, from, skips, skipsAll);
        if (found >= 0) return found;
    }
    return -1;
}

TMapTraceList::TMapTraceList(int32_t algorithm) : m_algorithm(algorithm), m_root(new Leaf) {}

TMapTraceList::~TMapTraceList() { Node::Delete(m_root); }

int TMapTraceList::Count() const { return m_count; }

TMapNodesList* TMapTraceList::At(int index) const
{
    const Node* node = m_root;
    while (!node->leaf) {
        const auto* inner = static_cast<const Inner*>(node);
        node = inner->children[inner->ChildAt(index, false)];
    }
    return static_cast<const Leaf*>(node)->routes[index];
}

// Every order becomes "smaller key first"; each key is exact in a double.
double TMapTraceList::KeyOf(const TMapNodesList& route) const
{
    switch (m_algorithm) {
    case TraceFewestTransitions: return route.Transitions();
    case TraceNearest: return route.Distance();
    case TraceWeighted: return WeightedKey(route);
    case TraceProgress: return -double(route.Progress());
    default: return 0;
    }
}

// Two orders break ties of their key by the distance to the end point.
bool TMapTraceList::HasTieBreak() const
{
    return m_algorithm == TraceFewestTransitions || m_algorithm == TraceWeighted;
}

int TMapTraceList::InsertionIndex(const TMapNodesList& route, int from) const
{
    const int count = Count();
    from = std::clamp(from, 0, count);
    const bool ordered = m_algorithm >= TraceFewestTransitions && m_algorithm <= TraceProgress;
    if (!ordered) return from;
    const double key = KeyOf(route);
    const int32_t distance = route.Distance();
    // Skip the entries with a smaller key...
    int index = m_root->FirstStop(
        0, from, [key](double k, int32_t) { return k < key; },
        [key](const Inner& node, int i) { return node.maxKeys[i] < key; });
    if (index < 0) return count;
    if (!HasTieBreak()) return index;
    // ...then, among equal keys, those nearer to the end point.
    index = m_root->FirstStop(
        0, index, [key, distance](double k, int32_t d) { return k == key && d < distance; },
        [key, distance](const Inner& node, int i) {
            return (node.minKeys[i] == key) & (node.maxKeys[i] == key) & (node.maxDistances[i] < distance);
        });
    return index < 0 ? count : index;
}

void TMapTraceList::Insert(int index, TMapNodesList* route)
{
    Node* sibling = m_root->Insert(index, KeyOf(*route), route->Distance(), route);
    ++m_count;
    if (!sibling) return;
    auto* root = new Inner;
    root->InsertAt(0, m_root, m_root->Summarize());
    root->InsertAt(1, sibling, sibling->Summarize());
    m_root = root;
}

void TMapTraceList::Erase(int index)
{
    m_root->Erase(index);
    --m_count;
    while (!m_root->leaf && m_root->count == 1) {
        auto* inner = static_cast<Inner*>(m_root);
        m_root = inner->children[0];
        inner->count = 0;
        Node::Delete(inner);
    }
    if (!m_root->leaf && m_root->count == 0) {
        Node::Delete(m_root);
        m_root = new Leaf;
    }
}

}  // namespace kartolo
