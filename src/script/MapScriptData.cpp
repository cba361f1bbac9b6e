/*
 * Holds the menus, functions and forms together and stores them in one chunk in that order, with
 * the forms only under the tag that announces them.
 */
#include "script/MapScriptData.h"

#include "base/Chunk.h"
#include "script/ScriptChunks.h"

namespace kartolo {

TMapScriptData::TMapScriptData() : m_menus(MakeRef<TMapMenus>()), m_forms(MakeRef<TMapForms>()) {}

void TMapScriptData::Clear()
{
    m_menus->Clear();
    m_functions.Clear();
    m_forms->Clear();
}

size_t TMapScriptData::Read(const ByteReader& in, size_t offset)
{
    auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag != ScriptTag::ScriptData && header->tag != ScriptTag::ScriptDataWithForms)
        return header->End();
    Clear();
    ByteReader r = PayloadReader(in, *header);
    size_t pos = m_menus->Read(r, r.Begin());
    // Each list starts at the position where the one before it ended.
    if (pos) pos = m_functions.Read(r, pos);
    if (pos && header->tag == ScriptTag::ScriptDataWithForms) m_forms->Read(r, pos);
    // The end comes from the header, so a list that failed does not keep the caller from the next
    // chunk.
    return header->End();
}

void TMapScriptData::Write(ByteWriter& out, bool withForms) const
{
    ChunkScope chunk(out, withForms ? ScriptTag::ScriptDataWithForms : ScriptTag::ScriptData);
    m_menus->Write(out);
    m_functions.Write(out);
    if (withForms) m_forms->Write(out);
}

}  // namespace kartolo
