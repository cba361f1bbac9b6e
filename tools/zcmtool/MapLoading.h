#pragma once
// Opening a map for a command: the document's own messages go to stderr.

#include <string>

#include "base/RefCounted.h"
#include "model/MapDocument.h"

namespace kartolo::zcmtool {

struct LoadedMap {
    Ref<TMapDocument> document;
    int32_t result = 0;
};

LoadedMap LoadMap(const std::string& path);

}  // namespace kartolo::zcmtool
