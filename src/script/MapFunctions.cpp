/*
 * Loads and saves script functions, each as its own chunk inside a list chunk that carries one
 * extra word. Read and Write must keep the same field order.
 */
#include "script/MapFunctions.h"

#include "base/Chunk.h"

namespace kartolo {

size_t TMapFunction::Read(const ByteReader& in, size_t offset)
{
    auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag != ScriptTag::Function && header->tag != ScriptTag::FunctionScrambled)
        return header->End();
    ByteReader r = PayloadReader(in, *header);
    m_scrambled = header->tag == ScriptTag::FunctionScrambled;
    if (!r.ReadCountedText(m_name) || !r.ReadCountedText(m_text2) || !ReadCodeText(r, m_scrambled, m_code))
        return 0;
    return header->End();
}

void TMapFunction::Write(ByteWriter& out) const
{
    ChunkScope chunk(out, m_scrambled ? ScriptTag::FunctionScrambled : ScriptTag::Function);
    out.WriteCountedText(m_name);
    out.WriteCountedText(m_text2);
    WriteCodeText(out, m_code, m_scrambled);
}

int TMapFunctions::Add(std::string name)
{
    if (m_items.IndexOf(name) >= 0) return -1;
    m_items.Append(MakeRef<TMapFunction>(std::move(name)));
    // The new function is last, so adding to a list of three returns 3.
    return m_items.Count() - 1;
}

void TMapFunctions::Clear()
{
    m_items.Clear();
    m_listWord = 0;
}

size_t TMapFunctions::Read(const ByteReader& in, size_t offset)
{
    // Reset first, so that a read which never reaches the word does not keep the one from an
    // earlier list.
    m_listWord = 0;
    return ReadListChunk(in, offset, ScriptTag::Functions, m_items,
                         [this](ByteReader& r) { return r.ReadI32(m_listWord); });
}

void TMapFunctions::Write(ByteWriter& out) const
{
    // The chunk is opened here because the extra word has to stand before the counted elements,
    // where Read expects it.
    ChunkScope chunk(out, ScriptTag::Functions);
    out.WriteI32(m_listWord);
    WriteCountedElements(out, m_items);
}

}  // namespace kartolo
