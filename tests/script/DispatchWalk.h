#pragma once
// A host that walks a whole map through IDispatch by member names only, the
// way a script does, and keeps every object reference it is handed until
// Release().  Next to it, a census of every counted model object reachable
// through the model itself, so a test can tell whether the walk left any
// reference behind.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/RefCounted.h"
#include "model/MapDocument.h"
#include "script/DispatchHost.h"

namespace kartolo::test {

class TDispatchWalker {
public:
    void Document(IDispatch* document);
    // Drops every reference the walk holds.
    void Release() { m_held.clear(); }

    // Object references received, structures and layer lists included.
    int ObjectsReceived() const { return m_received; }
    int CallsMade() const { return m_calls; }

private:
    Variant Read(IDispatch* object, std::u16string_view name, std::vector<Variant> args = {}, uint16_t flags = DISPATCH_PROPERTYGET);
    int Count(IDispatch* object, std::u16string_view name);
    IDispatch* Object(IDispatch* object, std::u16string_view name, std::vector<Variant> args = {},
                      uint16_t flags = DISPATCH_PROPERTYGET);

    void Pages(IDispatch* pages);
    void Page(IDispatch* page);
    void Layer(IDispatch* layer);
    void MapObject(IDispatch* object);
    void Marks(IDispatch* marks);
    void Params(IDispatch* params);
    void CommLevels(IDispatch* levels);
    void CommLevel(IDispatch* level);
    void CommObject(IDispatch* object);
    void Node(IDispatch* node);

    std::vector<Variant> m_held;
    int m_received = 0;
    int m_calls = 0;
};

// Every counted object the model reaches from the document, with its count.
std::map<const TRefCounted*, int32_t> ReferenceCensus(const TMapDocument& document);

}  // namespace kartolo::test
