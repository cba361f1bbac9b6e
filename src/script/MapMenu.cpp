/*
 * Reads and writes one menu as a chunk that holds its name and then its item tree. The top items
 * are read at depth 1, and nested levels count up from there.
 */
#include "script/MapMenu.h"

#include "base/Chunk.h"

namespace kartolo {

size_t TMapMenu::Read(const ByteReader& in, size_t offset)
{
    auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag != ScriptTag::Menu) return header->End();
    ByteReader r = PayloadReader(in, *header);
    if (!r.ReadCountedText(m_name) || !m_items.Read(r, 1)) return 0;
    return header->End();
}

void TMapMenu::Write(ByteWriter& out) const
{
    ChunkScope chunk(out, ScriptTag::Menu);
    out.WriteCountedText(m_name);
    m_items.Write(out);
}

}  // namespace kartolo
