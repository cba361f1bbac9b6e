#pragma once
// A node of a network object (chunk 0x00110001): its position, its flag
// word, the map object it colours and its links to other nodes.
//
// A node of an object of a level lives in the level's arena, as does its
// link list; the object holds one reference to each of its nodes.  A node
// that someone else holds too is counted by the arena, so that the arena
// (and the node) stays after the node left its object or the level went.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "model/ArrayView.h"
#include "model/PooledArray.h"
#include "networks/MapCommLink.h"

namespace kartolo {

class TMapComm;
class TMapCommLevels;
class TMapObject;
class TObjectArena;

// Bits of the low byte of a node's flag word.
namespace CommNodeFlag {
inline constexpr int32_t Active = 0x01;
inline constexpr int32_t ReachedAlong = 0x02;
inline constexpr int32_t ReachedByLink = 0x04;
inline constexpr int32_t Source = 0x08;
inline constexpr int32_t Bound = 0x10;
inline constexpr int32_t Conducts = 0x20;
// Set on every new node; nothing looks at it.
inline constexpr int32_t Created = 0x40;

inline constexpr int32_t Initial = Conducts | Created;
// What the model build computes.
inline constexpr int32_t Computed = Active | ReachedAlong | ReachedByLink;
// What a stored state switches.
inline constexpr int32_t Switched = Conducts | Source | Bound;
}  // namespace CommNodeFlag

// The target of a link as scripts see it: the network object and the index
// of the node in it (which need not exist).
struct TCommLinkTarget {
    TMapComm* CommObject = nullptr;
    int32_t NodeIndex = 0;
};

class TMapCommNode : public TRefCounted {
public:
    static constexpr int32_t DefaultActiveColor = 0xFFFFFF;
    static constexpr int32_t DefaultPassiveColor = 0;

    // A node of no arena lives on the heap (or wherever its maker put it).
    // A node with an owner is stored where its owner is (`arena` is the owner's).
    explicit TMapCommNode(TMapComm* owner, TObjectArena* arena = nullptr)
        : m_home(owner ? reinterpret_cast<uintptr_t>(owner) : reinterpret_cast<uintptr_t>(arena) | LeftBit)
    {
    }
    ~TMapCommNode() override;

    uint32_t AddRef() override;
    uint32_t Release() override;

    // None once the node has left its object.
    TMapComm* Owner() const { return m_home & LeftBit ? nullptr : reinterpret_cast<TMapComm*>(m_home); }
    TMapCommLevels* Levels() const;

    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }

    int32_t Flags() const { return m_flags; }
    void SetFlags(int32_t flags) { m_flags = flags; }
    bool Has(int32_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(int32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    // The bound map object: a layer of the owning page and an object in it.
    int32_t LayerIndex() const { return m_layerIndex; }
    int32_t ObjectIndex() const { return m_objectIndex; }
    void SetBinding(int32_t layerIndex, int32_t objectIndex)
    {
        m_layerIndex = layerIndex;
        m_objectIndex = objectIndex;
    }
    // None without a page or with either index -1 or out of range.
    TMapObject* MapObject() const;

    int32_t Reserved() const { return m_reserved; }
    void SetReserved(int32_t value) { m_reserved = value; }
    int32_t ActiveColor() const { return m_activeColor; }
    void SetActiveColor(int32_t color) { m_activeColor = color; }
    int32_t PassiveColor() const { return m_passiveColor; }
    void SetPassiveColor(int32_t color) { m_passiveColor = color; }

    int LinksCount() const { return int(m_links.size()); }
    TArrayView<TMapCommLink> Links() const { return m_links.View(); }
    // None outside 0 .. LinksCount() - 1.
    const TMapCommLink* Link(int index) const;
    // Links are one-directional: adding one does not add its reverse.
    int AddLink(const TMapCommLink& link);
    void DeleteLink(int index);
    // The node link `index` leads to, or none when it does not exist.
    TMapCommNode* LinkTarget(int index) const;
    // The object named by the link and the link's node index; nothing when
    // the link, its level or its object does not exist.
    std::optional<TCommLinkTarget> GetLink(int index) const;

    // A node chunk with another tag leaves the node as it is.  Returns the
    // offset after the chunk, or 0 when no whole chunk stands at `offset`.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    friend class TMapComm;
    friend class TMapCommLevels;

    // A node of its object's arena (on the heap without one), holding the
    // object's reference.
    static TMapCommNode* New(TMapComm* owner, TObjectArena* arena);
    // Only node placement moves a node, so that joining stays consistent.
    void Place(int32_t x, int32_t y);
    // The object lets go of the node: it goes unless someone else holds it.
    void LeaveObject();
    void Destroy(bool wasHeld);
    // Keeps the links `keep` accepts, in order.
    template <class Keep>
    void FilterLinks(Keep keep)
    {
        size_t kept = 0;
        for (TMapCommLink& link : m_links)
            if (keep(link)) m_links[kept++] = link;
        while (m_links.size() > kept) m_links.Erase(m_links.size() - 1);
    }
    void ClearLinks() { m_links.Release(Arena()); }
    void PushLink(const TMapCommLink& link) { m_links.Insert(Arena(), m_links.size(), link); }
    // The owner's arena, or the one the node was kept in once it left its
    // owner; none for a node on the heap.
    TObjectArena* Arena() const;

    // The owner, or (with LeftBit) the arena of a node that left its owner:
    // a level holds a node per vertex, so one word less is many.  The
    // object's reference is one of the node's while the node has an owner.
    static constexpr uintptr_t LeftBit = 1;
    uintptr_t m_home;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_flags = CommNodeFlag::Initial;
    int32_t m_layerIndex = -1;
    int32_t m_objectIndex = -1;
    int32_t m_reserved = 0;
    int32_t m_activeColor = DefaultActiveColor;
    int32_t m_passiveColor = DefaultPassiveColor;
    TPooledArray<TMapCommLink> m_links;
    // The model build's work-list membership: the number of the source
    // whose list holds the node.
    uint32_t m_listMark = 0;
    // The node's index in its object, kept by the object through every edit
    // so that finding it is one look, not a scan of the object.
    int m_position = -1;
};

}  // namespace kartolo
