/*
 * Maintains the list of forms and passes the window host on to them. Add gives a new form the
 * current host at once, while forms loaded by Read get theirs from the next SetHost call.
 */
#include "script/MapForms.h"

namespace kartolo {

int TMapForms::Add(std::string name, int32_t type)
{
    if (m_items.IndexOf(name) >= 0) return -1;
    m_items.Append(MakeRef<TMapForm>(std::move(name), type))->ReceiveHost(m_host);
    return m_items.Count() - 1;
}

void TMapForms::SetHost(TMapFormHost host)
{
    m_host = std::move(host);
    for (int i = 0; i < Count(); ++i) Item(i)->ReceiveHost(m_host);
}

void TMapForms::DropHost()
{
    m_host = {};
    for (int i = 0; i < Count(); ++i) Item(i)->DropHost();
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
