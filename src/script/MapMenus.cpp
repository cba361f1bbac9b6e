/*
 * Adds menus under checked, unique names and leaves the chunk work to the shared list helpers.
 */
#include "script/MapMenus.h"

#include <algorithm>

namespace kartolo {

namespace {

// Fixed ranges, unlike isalnum, do not depend on the locale.
bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool TMapMenus::IsValidNewName(std::string_view name) const
{
    return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar) && m_items.IndexOf(name) < 0;
}

int TMapMenus::Add(std::string name)
{
    if (!IsValidNewName(name)) return -1;
    m_items.Append(MakeRef<TMapMenu>(std::move(name)));
    // Append puts the menu last, so the first one added gets index 0.
    return m_items.Count() - 1;
}

size_t TMapMenus::Read(const ByteReader& in, size_t offset)
{
    return ReadListChunk(in, offset, ScriptTag::Menus, m_items);
}

void TMapMenus::Write(ByteWriter& out) const
{
    WriteListChunk(out, ScriptTag::Menus, m_items);
}

}  // namespace kartolo
