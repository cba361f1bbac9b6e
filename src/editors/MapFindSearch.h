#pragma once
// The search of the find window, apart from its widgets: lines of text are
// looked for, lower-cased, in the lower-cased ObjectName and Caption of the
// objects of a page's layers, each further line only among the objects that
// belong (through their Owner) to an object found by the line before.
// Texts are Windows-1251.

#include <string>
#include <string_view>
#include <vector>

#include "base/RefCounted.h"
#include "model/MapObject.h"

namespace kartolo {

class TMapPage;

// Which layers a search looks at, as the layer box offers them: 0 all, k the
// layer k - 1, anything else none.
inline constexpr int AllLayers = 0;

using TFoundObjects = std::vector<Ref<TMapObject>>;

// One pass with `text` (lower-cased already).  With `previous`, an object is
// kept only when an object of `previous` with a non-empty ObjectName names
// it as its Owner, letter case included.  An empty text finds nothing.
TFoundObjects FindObjects(const TMapPage& page, int layerChoice, std::string_view text,
                          const TFoundObjects* previous);

// Every line in turn, each against the results of the line before.
TFoundObjects FindChain(const TMapPage& page, int layerChoice, const std::vector<std::string>& lines);

// What the result list shows: the Owner, then the ObjectName, or the Caption
// when the name is empty.
std::string FoundObjectText(const TMapObject& object);

}  // namespace kartolo
