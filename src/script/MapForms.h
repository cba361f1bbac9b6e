#pragma once
// The map forms of a document (chunk 0x80080001).  The event handler and
// dock host that every new form receives are set by the UI layer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "script/MapForm.h"
#include "script/ScriptChunks.h"

namespace kartolo {

class TMapForms : public TRefCounted {
public:
    int Count() const { return m_items.Count(); }
    TMapForm* Item(int index) const { return m_items.Item(index); }
    // Exact comparison (letter case counts), first match; -1 when none.
    int IndexOf(std::string_view name) const { return m_items.IndexOf(name); }
    TMapForm* Find(std::string_view name) const { return m_items.Find(name); }
    // The new index, or -1 (nothing added) when the name is taken.
    int Add(std::string name, int32_t type);
    // Releases the list's reference; a holder elsewhere keeps the form alive.
    void Delete(int index) { m_items.Delete(index); }
    void Clear() { m_items.Clear(); }

    // The host's window system and event handler, handed to every form added
    // later and to the forms that have received none yet (those read with the map).
    void SetHost(TMapFormHost host);
    const TMapFormHost& Host() const { return m_host; }
    // Before the host goes: every form's window is destroyed and every form,
    // and the list, forget the host.
    void DropHost();

    // Empties the list, then reads the chunk at `offset`.  Records that share
    // a name are all kept, in file order, so lookups find the first.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    TRefList<TMapForm> m_items;
    TMapFormHost m_host;
};

}  // namespace kartolo
