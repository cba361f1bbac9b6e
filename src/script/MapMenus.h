#pragma once
// The map menus of a document (chunk 0x80050001).  The click handler, the
// main and pop-up menu targets and the tool bar host are set by the UI layer,
// which builds menus from this list.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "script/MapMenu.h"
#include "script/MapMenuHost.h"
#include "script/ScriptChunks.h"

namespace kartolo {

class TMapMenus : public TRefCounted {
public:
    int Count() const { return m_items.Count(); }
    TMapMenu* Item(int index) const { return m_items.Item(index); }
    // Exact comparison (letter case counts), first match; -1 when none.
    int IndexOf(std::string_view name) const { return m_items.IndexOf(name); }
    TMapMenu* Find(std::string_view name) const { return m_items.Find(name); }
    // The new menu's index, or -1 (nothing added) when the name is not a
    // valid new name.
    int Add(std::string name);
    // Not empty, only ASCII letters, digits and "_", and not taken.
    bool IsValidNewName(std::string_view name) const;
    void Delete(int index) { m_items.Delete(index); }
    void Clear() { m_items.Clear(); }

    // The host's menus and bars; none by default and after the host goes.
    IMapMenuHost* Host() const { return m_host; }
    void SetHost(IMapMenuHost* host) { m_host = host; }

    // Empties the list, then reads the chunk at `offset`.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    TRefList<TMapMenu> m_items;
    IMapMenuHost* m_host = nullptr;
};

}  // namespace kartolo
