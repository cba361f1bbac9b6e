#include "script/MapForms.h"

namespace kartolo {

int TMapForms::Add(std::string name, int32_t type)
{
    if (m_items.IndexOf(name) >= 0) return -1;
    m_items.Append(MakeRef<TMapForm>(std::move(name), type));
    return m_items.Count() - 1;
}

size_t TMapForms::Read(const ByteReader& in, size_t offset)
{
    return ReadListChunk(in, offset, ScriptTag::Forms, m_items);
}

void TMapForms::Write(ByteWriter& out) const
{
    WriteListChunk(out, ScriptTag::Forms, m_items);
}

}  // namespace kartolo
