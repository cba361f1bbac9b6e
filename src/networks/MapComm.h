#pragma once
// A network object (chunk 0x00080003): a line through its nodes, or a
// symbol of the network symbol list placed at its first node.
//
// An object of a level is one slot of the level's arena, as are its nodes,
// its node list, its stored states and its values; the level's reference is
// counted in the object.  The arena counts the objects that someone else
// holds, so that such an object outlives its level with all it keeps.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "model/ObjectParam.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommStatus.h"

namespace kartolo {

class TMapComms;
class TMapCommLevels;
class TMapMark;
class TMapMarks;

// Object parameters every level carries.
namespace CommObjectParam {
inline constexpr int32_t ObjectKey = 0;
inline constexpr int32_t ObjectName = 1;
inline constexpr int32_t Caption = 2;
}  // namespace CommObjectParam

// CaptionAlign: bits 0-1 horizontal, bits 2-3 vertical.
namespace CommCaptionAlign {
inline constexpr int Centre = 0;
inline constexpr int Left = 1;  // vertical: above
inline constexpr int Right = 2; // vertical: below
inline int Horizontal(uint8_t align) { return align & 3; }
inline int Vertical(uint8_t align) { return (align >> 2) & 3; }
}  // namespace CommCaptionAlign

namespace CommObjectFlag {
inline constexpr int32_t OneSided = 0x01;
}

class TMapComm : public TRefCounted {
public:
    static constexpr int32_t DefaultColor = 0xFFFFFF;
    static constexpr int32_t DefaultWidth = 1;
    static constexpr uint8_t DefaultCaptionSize = 16;

    // The values are lined up with the level's object descriptors.  An
    // object of no arena lives on the heap, as do its nodes.
    explicit TMapComm(TMapComms* level, TObjectArena* arena = nullptr);
    ~TMapComm() override;

    // An object of `level`, in the level's arena, holding the level's reference.
    static TMapComm* NewInArena(TObjectArena& arena, TMapComms* level);

    uint32_t AddRef() override;
    uint32_t Release() override;

    // None once the object has left its level.
    TMapComms* Level() const { return m_level; }
    TMapCommLevels* Levels() const;
    // -1 when the object or its level is not in a list.
    int LevelIndex() const;
    int ObjectIndex() const;
    // "level/object", as 0/12.
    std::string TextID() const;

    int32_t ReservedA() const { return m_reservedA; }
    void SetReservedA(int32_t value) { m_reservedA = value; }
    int32_t Color() const { return m_color; }
    void SetColor(int32_t color) { m_color = color; }
    int32_t Width() const { return m_width; }
    void SetWidth(int32_t width) { m_width = width; }
    int32_t CaptionColor() const { return m_captionColor; }
    void SetCaptionColor(int32_t color) { m_captionColor = color; }
    uint16_t CaptionNode() const { return m_captionNode; }
    void SetCaptionNode(uint16_t node) { m_captionNode = node; }
    uint8_t CaptionAlign() const { return m_captionAlign; }
    void SetCaptionAlign(uint8_t align) { m_captionAlign = align; }
    uint8_t CaptionSize() const { return m_captionSize; }
    void SetCaptionSize(uint8_t size) { m_captionSize = size; }

    // -1 makes a line object, 0 or more a symbol object.
    int32_t MarkIndex() const { return m_markIndex; }
    bool IsSymbol() const { return m_markIndex >= 0; }
    // Stores a value that names a symbol; anything else stores -1 and
    // discards the stored states.  The box follows either way.
    void SetMarkIndex(int32_t index);
    int32_t FillMarkIndex() const { return m_fillMarkIndex; }
    // Stores a value that names a symbol, else -1.
    void SetFillMarkIndex(int32_t index);
    // The network symbol list of the owning levels, or none.
    TMapMarks* Marks() const;
    // The symbol at MarkIndex, or none.
    TMapMark* Mark() const;

    int32_t ReservedB() const { return m_reservedB; }
    void SetReservedB(int32_t value) { m_reservedB = value; }
    // Bit 0 is OneSided; the other bits are kept as read.
    int32_t Flags() const { return m_flags; }
    void SetFlags(int32_t flags) { m_flags = flags; }
    bool OneSided() const { return (m_flags & CommObjectFlag::OneSided) != 0; }
    void SetOneSided(bool oneSided);

    // Minimum node coordinates for a line, node 0 for a symbol.
    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t HSize() const { return m_hSize; }
    int32_t VSize() const { return m_vSize; }
    TBox Box() const { return {m_left, m_top, m_hSize, m_vSize}; }

    int NodesCount() const { return int(m_nodes.size()); }
    // The nodes in order, for walks that would otherwise ask Node(i) of each.
    TArrayView<TMapCommNode*> Nodes() const { return m_nodes.View(); }
    // None outside 0 .. NodesCount() - 1.
    TMapCommNode* Node(int index) const;
    // -1 when the node is not one of this object's.
    int IndexOfNode(const TMapCommNode* node) const;
    // Places a new last node and joins it to every node at the same point.
    // Returns its index, also when a line object drops it again because
    // the node before it lies at the same point.
    int AddNode(int32_t x, int32_t y);
    // As AddNode at `index`; -1 when index < 0 or index > NodesCount().
    int InsertNode(int index, int32_t x, int32_t y);
    // Ignored outside the range.
    void DeleteNode(int index);

    TObjectParam* Params() const { return &m_params; }
    TMapCommStatus* State() const;
    void SetStatus(int index) { State()->Apply(index); }

    // Whether the object takes the map point (box, symbol figures, line bands).
    bool Hit(int32_t x, int32_t y) const;

    // Reads all three object tags; any other tag leaves the object as it is.
    // Returns the offset after the chunk, or 0 when no whole chunk stands at `offset`.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    friend class TMapComms;
    friend class TMapCommStatus;
    friend class TMapCommNode;

    // The level lets go of the object: it goes unless someone else holds it.
    void LeaveLevel();
    void Destroy(bool wasHeld);
    void ReleaseNodes();
    TMapCommNode* NewNode() { return TMapCommNode::New(this, Arena()); }
    // The level's arena (the values know it), or none for an object on the heap.
    TObjectArena* Arena() const { return m_params.Arena(); }
    void ClearStates()
    {
        if (m_state) m_state->Clear();
    }
    size_t ReadStates(const ByteReader& in, size_t offset);
    void PlaceNode(int index, int32_t x, int32_t y);
    // Tells the nodes from `from` on their new indices.
    void Renumber(int from);
    bool TouchesNeighbour(int index) const;
    void RecomputeBox();
    bool ReadNodes(ByteReader& r, int32_t count);
    bool HitSymbol(int32_t x, int32_t y) const;
    bool HitLine(int32_t x, int32_t y) const;

    // What the painter reads first lies together at the start.
    int32_t m_left = 0, m_top = 0, m_hSize = 0, m_vSize = 0;
    int32_t m_color = DefaultColor;
    int32_t m_width = DefaultWidth;
    int32_t m_markIndex = -1;
    int32_t m_fillMarkIndex = -1;
    int32_t m_flags = 0;
    // Each holds the object's reference to its node.
    TPooledArray<TMapCommNode*> m_nodes;
    TMapComms* m_level;
    // Part of the object: a reference to the values is one to the object.
    // Their descriptors are the level's: the arena holds them (a heap
    // object holds them itself) so that an object kept after its level is
    // gone still has the descriptors its values refer to.
    mutable TObjectParam m_params;
    // Made when first asked for or read with records (few objects have
    // any), in the object's arena; part of the object as its values are.
    mutable TMapCommStatus* m_state = nullptr;
    int32_t m_reservedA = 0;
    int32_t m_captionColor = 0;
    int32_t m_reservedB = 0;
    // The model build's sweep bookkeeping: the source whose work list last
    // swept this object and the lowest node index that sweep started from.
    uint32_t m_sweepMark = 0;
    int m_sweptFrom = 0;
    uint16_t m_captionNode = 0;
    uint8_t m_captionAlign = 0;
    uint8_t m_captionSize = DefaultCaptionSize;
    // Whether the level's reference is one of the object's.
    bool m_inLevel = false;

    friend class TMapCommLevels;
};

}  // namespace kartolo
