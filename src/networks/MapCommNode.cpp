/*
 * Manages a node's lifetime, its links and binding, and its chunk form. A node lives on the heap
 * or in its object's arena, and m_home holds either the owning object or, once the node has left
 * it, the arena tagged with LeftBit. AddRef, Release and LeaveObject use that to tell the object's
 * own reference from outside ones, and Destroy frees the memory the way New obtained it.
 */
#include "networks/MapCommNode.h"

#include <new>

#include "base/Chunk.h"
#include "model/ObjectArena.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommTags.h"

namespace kartolo {

TMapCommNode* TMapCommNode::New(TMapComm* owner, TObjectArena* arena)
{
    if (!arena) return new TMapCommNode(owner);
    return new (arena->Allocate(sizeof(TMapCommNode))) TMapCommNode(owner, arena);
}

TMapCommNode::~TMapCommNode() { m_links.Release(Arena()); }

TObjectArena* TMapCommNode::Arena() const
{
    // A node that left a heap-based object holds a null arena with the tag, so this yields null.
    if (m_home & LeftBit) return reinterpret_cast<TObjectArena*>(m_home & ~LeftBit);
    return reinterpret_cast<TMapComm*>(m_home)->Arena();
}

// The arena counts the nodes that someone besides their object holds: those
// are the references beyond the object's own.
uint32_t TMapCommNode::AddRef()
{
    const uint32_t count = TRefCounted::AddRef();
    TObjectArena* arena = Arena();
    // While an object owns the node its own reference is the first, so a count of 2 marks the
    // first outside holder; a third reference is not noted again.
    if (arena && count == uint32_t(Owner() != nullptr) + 1) arena->NoteHeldObject();
    return count;
}

uint32_t TMapCommNode::Release()
{
    TObjectArena* arena = Arena();
    if (!arena) return TRefCounted::Release();
    const int32_t left = DropReference();
    // With an owner, 1 left means the last outside holder went and the node stays; without one, 0
    // left ends the node.
    if (left == int32_t(Owner() != nullptr)) {
        if (left == 0) Destroy(true);
        else arena->ForgetHeldObject();
    }
    return uint32_t(left);
}

void TMapCommNode::LeaveObject()
{
    // Arena() has to be asked while m_home still names the object, which the node may outlive.
    m_home = reinterpret_cast<uintptr_t>(Arena()) | LeftBit;
    m_position = -1;
    if (DropReference() == 0) Destroy(false);
}

void TMapCommNode::Destroy(bool wasHeld)
{
    // Fetched first, because m_home cannot be read once the destructor has run.
    TObjectArena* arena = Arena();
    if (!arena) {
        delete this;
        return;
    }
    this->~TMapCommNode();
    arena->Free(this, sizeof(TMapCommNode));
    if (wasHeld) arena->ForgetHeldObject();
}

TMapCommLevels* TMapCommNode::Levels() const
{
    const TMapComm* owner = Owner();
    return owner ? owner->Levels() : nullptr;
}

TMapObject* TMapCommNode::MapObject() const
{
    TMapCommLevels* levels = Levels();
    return levels ? levels->MapObjectAt(m_layerIndex, m_objectIndex) : nullptr;
}

const TMapCommLink* TMapCommNode::Link(int index) const
{
    return index >= 0 && index < LinksCount() ? &m_links[size_t(index)] : nullptr;
}

int TMapCommNode::AddLink(const TMapCommLink& link)
{
    PushLink(link);
    return LinksCount() - 1;
}

void TMapCommNode::DeleteLink(int index)
{
    if (index >= 0 && index < LinksCount()) m_links.Erase(size_t(index));
}

TMapCommNode* TMapCommNode::LinkTarget(int index) const
{
    const TMapCommLink* link = Link(index);
    TMapCommLevels* levels = Levels();
    return link && levels ? levels->LinkTarget(*link) : nullptr;
}

std::optional<TCommLinkTarget> TMapCommNode::GetLink(int index) const
{
    const TMapCommLink* link = Link(index);
    TMapCommLevels* levels = Levels();
    if (!link || !levels) return std::nullopt;
    // Only the object is resolved; the node index is returned as stored and may name nothing,
    // unlike in LinkTarget.
    TMapComm* object = levels->CommObjectAt(link->LinkLevel, link->LinkObject);
    if (!object) return std::nullopt;
    return TCommLinkTarget{object, link->LinkNode};
}

void TMapCommNode::Place(int32_t x, int32_t y)
{
    m_x = x;
    m_y = y;
    ClearLinks();
    SetBinding(-1, -1);
}

size_t TMapCommNode::Read(const ByteReader& in, size_t offset)
{
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != CommTag::Node) return chunk->End();
    ByteReader r = PayloadReader(in, *chunk);
    // Read into a local array first, so a chunk cut short leaves the node's fields untouched.
    int32_t fields[8];
    for (int32_t& field : fields)
        if (!r.ReadI32(field)) return chunk->End();
    m_x = fields[0];
    m_y = fields[1];
    m_flags = fields[2];
    m_layerIndex = fields[3];
    m_objectIndex = fields[4];
    m_reserved = fields[5];
    m_activeColor = fields[6];
    m_passiveColor = fields[7];
    ClearLinks();
    int32_t count = 0;
    // With 40 bytes left, 40 / 16 allows 2 links and a count of 3 is refused before anything is
    // allocated; the reads below therefore cannot run short.
    if (!r.ReadI32(count) || count < 0 || size_t(count) > r.Remaining() / CommLinkBytes) return chunk->End();
    m_links.Assign(Arena(), nullptr, size_t(count));
    for (TMapCommLink& link : m_links)
        r.ReadI32(link.LinkLevel), r.ReadI32(link.LinkObject), r.ReadI32(link.LinkNode), r.ReadI32(link.LinkKind);
    return chunk->End();
}

void TMapCommNode::Write(ByteWriter& out) const
{
    ChunkScope node(out, CommTag::Node);
    // The order must match the fields indices in Read.
    for (int32_t field : {m_x, m_y, m_flags, m_layerIndex, m_objectIndex, m_reserved, m_activeColor, m_passiveColor})
        out.WriteI32(field);
    out.WriteI32(LinksCount());
    for (const TMapCommLink& link : m_links) {
        out.WriteI32(link.LinkLevel);
        out.WriteI32(link.LinkObject);
        out.WriteI32(link.LinkNode);
        out.WriteI32(link.LinkKind);
    }
}

}  // namespace kartolo
