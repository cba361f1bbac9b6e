#include "networks/MapTraceList.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

constexpr size_t LeafMax = 64;
constexpr size_t InnerMax = 32;
// A child this small is merged into a neighbour when both fit in one node.
constexpr size_t LeafLow = LeafMax / 4;
constexpr size_t InnerLow = InnerMax / 4;

}  // namespace

struct TMapTraceList::Node {
    bool leaf = true;
    std::vector<Entry> entries;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<Summary> summaries;

    size_t Width() const { return leaf ? entries.size() : children.size(); }

    Summary Summarize() const
    {
        Summary s;
        bool first = true;
        auto take = [&](double minKey, double maxKey, int32_t maxDistance) {
            s.minKey = first ? minKey : std::min(s.minKey, minKey);
            s.maxKey = first ? maxKey : std::max(s.maxKey, maxKey);
            s.maxDistance = first ? maxDistance : std::max(s.maxDistance, maxDistance);
            first = false;
        };
        if (leaf) {
            for (const Entry& e : entries) take(e.key, e.key, e.distance);
            s.size = int32_t(entries.size());
        } else {
            for (const Summary& c : summaries) {
                take(c.minKey, c.maxKey, c.maxDistance);
                s.size += c.size;
            }
        }
        return s;
    }

    // The child holding position `index`, and `index` made relative to it.
    // With `atEnd` a position just past a child's last entry counts as its.
    size_t ChildAt(int& index, bool atEnd) const
    {
        size_t i = 0;
        for (; i + 1 < children.size(); ++i) {
            const int size = summaries[i].size;
            if (index < size || (atEnd && index == size)) break;
            index -= size;
        }
        return i;
    }

    // Splits off the upper half when over `max`; the new right sibling or none.
    std::unique_ptr<Node> SplitIfFull()
    {
        if (Width() <= (leaf ? LeafMax : InnerMax)) return nullptr;
        auto right = std::make_unique<Node>();
        right->leaf = leaf;
        const size_t half = Width() / 2;
        if (leaf) {
            right->entries.assign(std::make_move_iterator(entries.begin() + long(half)),
                                  std::make_move_iterator(entries.end()));
            entries.resize(half);
        } else {
            right->children.assign(std::make_move_iterator(children.begin() + long(half)),
                                   std::make_move_iterator(children.end()));
            right->summaries.assign(summaries.begin() + long(half), summaries.end());
            children.resize(half);
            summaries.resize(half);
        }
        return right;
    }

    std::unique_ptr<Node> Insert(int index, Entry&& entry)
    {
        if (leaf) {
            entries.insert(entries.begin() + index, std::move(entry));
            return SplitIfFull();
        }
        const size_t i = ChildAt(index, true);
        const double key = entry.key;
        const int32_t distance = entry.distance;
        std::unique_ptr<Node> sibling = children[i]->Insert(index, std::move(entry));
        if (sibling) {
            summaries[i] = children[i]->Summarize();
            summaries.insert(summaries.begin() + long(i) + 1, sibling->Summarize());
            children.insert(children.begin() + long(i) + 1, std::move(sibling));
        } else {
            // Without a split the child's summary only widens by the entry.
            Summary& s = summaries[i];
            s.minKey = s.size == 0 ? key : std::min(s.minKey, key);
            s.maxKey = s.size == 0 ? key : std::max(s.maxKey, key);
            s.maxDistance = s.size == 0 ? distance : std::max(s.maxDistance, distance);
            ++s.size;
        }
        return SplitIfFull();
    }

    void Erase(int index)
    {
        if (leaf) {
            entries.erase(entries.begin() + index);
            return;
        }
        const size_t i = ChildAt(index, false);
        children[i]->Erase(index);
        summaries[i] = children[i]->Summarize();
        if (children[i]->Width() == 0) {
            children.erase(children.begin() + long(i));
            summaries.erase(summaries.begin() + long(i));
        } else {
            MergeSmall(i);
        }
    }

    // Keeps children from thinning out under removals, so the height follows
    // the list's length.
    void MergeSmall(size_t i)
    {
        Node& child = *children[i];
        if (child.Width() >= (child.leaf ? LeafLow : InnerLow) || children.size() < 2) return;
        const size_t left = i > 0 ? i - 1 : i;
        Node& a = *children[left];
        Node& b = *children[left + 1];
        if (a.Width() + b.Width() > (a.leaf ? LeafMax : InnerMax)) return;
        if (a.leaf) {
            a.entries.insert(a.entries.end(), std::make_move_iterator(b.entries.begin()),
                             std::make_move_iterator(b.entries.end()));
        } else {
            a.children.insert(a.children.end(), std::make_move_iterator(b.children.begin()),
                              std::make_move_iterator(b.children.end()));
            a.summaries.insert(a.summaries.end(), b.summaries.begin(), b.summaries.end());
        }
        summaries[left] = a.Summarize();
        children.erase(children.begin() + long(left) + 1);
        summaries.erase(summaries.begin() + long(left) + 1);
    }

    // The first index >= from (this node's first entry being at `base`)
    // where `skips` fails, or -1; `skipsAll` tells from a summary whether it
    // holds for a whole child.
    template <typename Skips, typename SkipsAll>
    int FirstStop(int base, int from, const Skips& skips, const SkipsAll& skipsAll) const
    {
        if (leaf) {
            for (size_t j = size_t(std::max(0, from - base)); j < entries.size(); ++j)
                if (!skips(entries[j])) return base + int(j);
            return -1;
        }
        for (size_t i = 0; i < children.size(); ++i) {
            const Summary& s = summaries[i];
            if (base + s.size > from && !(base >= from && skipsAll(s))) {
                const int found = children[i]->FirstStop(base, from, skips, skipsAll);
                if (found >= 0) return found;
            }
            base += s.size;
        }
        return -1;
    }
};

TMapTraceList::TMapTraceList(int32_t algorithm) : m_algorithm(algorithm), m_root(std::make_unique<Node>()) {}

TMapTraceList::~TMapTraceList() = default;

int TMapTraceList::Count() const
{
    if (m_root->leaf) return int(m_root->entries.size());
    int count = 0;
    for (const Summary& s : m_root->summaries) count += s.size;
    return count;
}

TMapNodesList* TMapTraceList::At(int index) const
{
    const Node* node = m_root.get();
    while (!node->leaf) node = node->children[node->ChildAt(index, false)].get();
    return node->entries[size_t(index)].route;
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
        0, from, [&](const Entry& e) { return e.key < key; }, [&](const Summary& s) { return s.maxKey < key; });
    if (index < 0) return count;
    if (!HasTieBreak()) return index;
    // ...then, among equal keys, those nearer to the end point.
    index = m_root->FirstStop(
        0, index, [&](const Entry& e) { return e.key == key && e.distance < distance; },
        [&](const Summary& s) { return s.minKey == key && s.maxKey == key && s.maxDistance < distance; });
    return index < 0 ? count : index;
}

void TMapTraceList::Insert(int index, TMapNodesList* route)
{
    Entry entry;
    entry.key = KeyOf(*route);
    entry.distance = route->Distance();
    entry.route = route;
    std::unique_ptr<Node> sibling = m_root->Insert(index, std::move(entry));
    if (!sibling) return;
    auto root = std::make_unique<Node>();
    root->leaf = false;
    root->summaries = {m_root->Summarize(), sibling->Summarize()};
    root->children.push_back(std::move(m_root));
    root->children.push_back(std::move(sibling));
    m_root = std::move(root);
}

void TMapTraceList::Erase(int index)
{
    m_root->Erase(index);
    while (!m_root->leaf && m_root->children.size() == 1) m_root = std::move(m_root->children.front());
    if (!m_root->leaf && m_root->children.empty()) m_root = std::make_unique<Node>();
}

}  // namespace kartolo
