#pragma once
// The script data of a document (chunk 0x80060001, or 0x80060002 when it
// also holds forms): the map's menus, functions and forms, read with every
// map and kept for a host that gives them life.

#include <cstddef>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "script/MapForms.h"
#include "script/MapFunctions.h"
#include "script/MapMenus.h"

namespace kartolo {

class TMapScriptData {
public:
    TMapScriptData();
    TMapScriptData(const TMapScriptData&) = delete;
    TMapScriptData& operator=(const TMapScriptData&) = delete;

    TMapMenus* Menus() const { return m_menus.Get(); }
    TMapFunctions& Functions() { return m_functions; }
    const TMapFunctions& Functions() const { return m_functions; }
    TMapForms* Forms() const { return m_forms.Get(); }

    void Clear();

    // Reads the chunk at `offset` and returns start + 8 + length, or 0 when
    // no whole chunk stands there.  Only a script data tag empties the three
    // lists and reads them; a list that fails to read ends the reading, and
    // the lists after it stay empty.
    size_t Read(const ByteReader& in, size_t offset);
    // With forms the chunk is tagged 0x80060002, without them 0x80060001.
    void Write(ByteWriter& out, bool withForms = true) const;

private:
    Ref<TMapMenus> m_menus;
    TMapFunctions m_functions;
    Ref<TMapForms> m_forms;
};

}  // namespace kartolo
