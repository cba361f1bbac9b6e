/*
 * Words the notes on damaged chunk headers and writes chunks whose length is filled in once the
 * payload is finished.
 */
#include "base/Chunk.h"

#include <string>

namespace kartolo {

void NoteCutHeader(const ByteReader& in, size_t at)
{
    if (!in.Diagnostics()) return;
    const size_t left = at < in.Limit() ? in.Limit() - at : 0;
    in.NoteProblem(at, 0, "заголовок блока обрезан (осталось байт: " + std::to_string(left) + ")");
}

void NoteLongChunk(const ByteReader& in, const ChunkHeader& h, size_t remaining)
{
    if (!in.Diagnostics()) return;
    in.NoteProblem(h.start, h.tag,
                   "длина блока " + std::to_string(h.length) + " больше остатка (" + std::to_string(remaining) + ")");
}

ChunkScope::ChunkScope(ByteWriter& out, uint32_t tag) : m_out(out), m_start(out.Pos())
{
    m_out.WriteU32(tag);
    m_out.WriteU32(0);
}

void ChunkScope::Close()
{
    if (!m_open) return;
    m_open = false;
    // The length excludes the 8-byte header: with m_start 100 and the writer at 130, 22 is written
    // at 104.
    m_out.PatchU32(m_start + 4, static_cast<uint32_t>(m_out.Pos() - m_start - 8));
}

}  // namespace kartolo
