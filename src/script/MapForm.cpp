/*
 * Saves and restores the stored record of a form as one chunk, whose tag tells whether the code is
 * scrambled. Read and Write must keep the same field order: type, left, top, width, height, name,
 * caption, code.
 */
#include "script/MapForm.h"

#include "base/Chunk.h"
#include "script/ScriptChunks.h"

namespace kartolo {

void TMapForm::SetStoredBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

size_t TMapForm::Read(const ByteReader& in, size_t offset)
{
    auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag != ScriptTag::Form && header->tag != ScriptTag::FormScrambled) return header->End();
    ByteReader r = PayloadReader(in, *header);
    m_scrambled = header->tag == ScriptTag::FormScrambled;
    // Values go straight into the members, so a read that fails with 0 can leave the form partly
    // changed.
    if (!r.ReadI32(m_type) || !r.ReadI32(m_left) || !r.ReadI32(m_top) || !r.ReadI32(m_width) ||
        !r.ReadI32(m_height))
        return 0;
    if (!r.ReadCountedText(m_name) || !r.ReadCountedText(m_caption) || !ReadCodeText(r, m_scrambled, m_code))
        return 0;
    return header->End();
}

void TMapForm::Write(ByteWriter& out) const
{
    ChunkScope chunk(out, m_scrambled ? ScriptTag::FormScrambled : ScriptTag::Form);
    for (int32_t value : {m_type, m_left, m_top, m_width, m_height}) out.WriteI32(value);
    out.WriteCountedText(m_name);
    out.WriteCountedText(m_caption);
    WriteCodeText(out, m_code, m_scrambled);
}

}  // namespace kartolo
