/*
 * Keeps the first problem noted and turns it into one line with its offset, its tag if that is not
 * 0, and its description.
 */
#include "base/ReadDiagnostics.h"

#include <cstdio>

namespace kartolo {

void TReadDiagnostics::Note(size_t offset, uint32_t tag, std::string what)
{
    if (m_damaged) return;
    m_damaged = true;
    m_first = {offset, tag, std::move(what)};
}

std::string TReadDiagnostics::Text() const
{
    // An undamaged record gives an empty text.
    if (!m_damaged) return {};
    char where[64];
    if (m_first.Tag)
        std::snprintf(where, sizeof where, "смещение %zu (блок 0x%08X): ", m_first.Offset, unsigned(m_first.Tag));
    else
        std::snprintf(where, sizeof where, "смещение %zu: ", m_first.Offset);
    return where + m_first.What;
}

}  // namespace kartolo
