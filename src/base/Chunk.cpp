#include "base/Chunk.h"

namespace kartolo {

ChunkScope::ChunkScope(ByteWriter& out, uint32_t tag) : m_out(out), m_start(out.Pos())
{
    m_out.WriteU32(tag);
    m_out.WriteU32(0);
}

void ChunkScope::Close()
{
    if (!m_open) return;
    m_open = false;
    m_out.PatchU32(m_start + 4, static_cast<uint32_t>(m_out.Pos() - m_start - 8));
}

}  // namespace kartolo
