// The object chunk: three versions read, the newest written.

#include "base/Chunk.h"
#include "networks/MapComm.h"
#include "networks/MapCommTags.h"

namespace kartolo {
namespace {

// Every node is a chunk of its own, so a count can never exceed the header
// bytes that remain.
constexpr size_t MinNodeChunkBytes = 8;

bool ReadCaptionStyle(ByteReader& r, int32_t& color, uint16_t& node, uint8_t& align, uint8_t& size)
{
    uint8_t low = 0, high = 0;
    if (!r.ReadI32(color) || !r.ReadU8(low) || !r.ReadU8(high) || !r.ReadU8(align) || !r.ReadU8(size)) return false;
    node = uint16_t(low | (high << 8));
    return true;
}

}  // namespace

size_t TMapComm::Read(const ByteReader& in, size_t offset)
{
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    const uint32_t tag = chunk->tag;
    if (tag != CommTag::ObjectV1 && tag != CommTag::ObjectV2 && tag != CommTag::ObjectV3) return chunk->End();
    ByteReader r = PayloadReader(in, *chunk);
    int32_t reservedA, color, width, captionColor, markIndex, fillMarkIndex = -1, reservedB = 0, flags = 0;
    uint16_t captionNode;
    uint8_t captionAlign, captionSize;
    if (!r.ReadI32(reservedA) || !r.ReadI32(color) || !r.ReadI32(width) ||
        !ReadCaptionStyle(r, captionColor, captionNode, captionAlign, captionSize) || !r.ReadI32(markIndex))
        return chunk->End();
    if (tag != CommTag::ObjectV1 && !r.ReadI32(fillMarkIndex)) return chunk->End();
    if (tag == CommTag::ObjectV3 && (!r.ReadI32(reservedB) || !r.ReadI32(flags))) return chunk->End();
    int32_t count = 0;
    if (!r.ReadI32(count)) return chunk->End();
    m_reservedA = reservedA;
    m_color = color;
    m_width = width;
    m_captionColor = captionColor;
    m_captionNode = captionNode;
    m_captionAlign = captionAlign;
    m_captionSize = captionSize;
    m_fillMarkIndex = fillMarkIndex;
    m_reservedB = reservedB;
    m_flags = flags;
    const bool nodesRead = ReadNodes(r, count);
    ClearStates();
    // As stored: the symbol list may be replaced later by one that has the symbol.
    m_markIndex = markIndex;
    RecomputeBox();
    if (nodesRead) {
        size_t pos = ReadStates(r, r.Pos());
        if (pos) m_params.Read(r, pos);
    }
    m_params.LineUp();
    return chunk->End();
}

// Leaves `r` after the last node chunk.  False when the count or a node chunk
// is damaged: the nodes after it keep their defaults and nothing after them
// can be found.
bool TMapComm::ReadNodes(ByteReader& r, int32_t count)
{
    ReleaseNodes();
    if (count < 0 || size_t(count) > r.Remaining() / MinNodeChunkBytes) return false;
    // The node records are made one after the other, before any of their
    // link lists, so that an object's nodes lie together for the painter.
    m_nodes.Assign(Arena(), nullptr, size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        m_nodes[size_t(i)] = NewNode();
        m_nodes[size_t(i)]->m_position = i;
    }
    for (TMapCommNode* node : m_nodes) {
        const size_t next = node->Read(r, r.Pos());
        if (!next || !r.Seek(next)) return false;
    }
    return true;
}

size_t TMapComm::ReadStates(const ByteReader& in, size_t offset)
{
    if (TMapCommStatus::HoldsRecords(in, offset)) return State()->Read(in, offset);
    ClearStates();
    auto chunk = ReadChunkHeader(in, offset);
    return chunk ? chunk->End() : 0;
}

void TMapComm::Write(ByteWriter& out) const
{
    ChunkScope object(out, CommTag::ObjectV3);
    out.WriteI32(m_reservedA);
    out.WriteI32(m_color);
    out.WriteI32(m_width);
    out.WriteI32(m_captionColor);
    out.WriteU8(uint8_t(m_captionNode & 0xFF));
    out.WriteU8(uint8_t(m_captionNode >> 8));
    out.WriteU8(m_captionAlign);
    out.WriteU8(m_captionSize);
    out.WriteI32(m_markIndex);
    out.WriteI32(m_fillMarkIndex);
    out.WriteI32(m_reservedB);
    out.WriteI32(m_flags);
    out.WriteI32(NodesCount());
    for (const TMapCommNode* node : m_nodes) node->Write(out);
    if (m_state) m_state->Write(out);
    else TMapCommStatus::WriteEmpty(out);
    m_params.Write(out);
}

}  // namespace kartolo
