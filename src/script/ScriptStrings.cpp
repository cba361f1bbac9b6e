/*
 * Appends lines and searches them with both texts lowered in code page 1251, so "TOTAL" finds a
 * stored "Total".
 */
#include "script/ScriptStrings.h"

#include "base/Cp1251.h"

namespace kartolo {

int TStringList::Add(std::string_view text)
{
    m_lines.emplace_back(text);
    return Count() - 1;
}

int TStringList::IndexOf(std::string_view text) const
{
    std::string wanted = Cp1251::ToLower(text);
    for (int i = 0; i < Count(); ++i)
        if (Cp1251::ToLower(m_lines[size_t(i)]) == wanted) return i;
    return -1;
}

}  // namespace kartolo
