#pragma once
// Opening a map for a command: the document's own messages go to stderr, and
// so does the place where a damaged map stopped being read.  Such a map is
// still used for the command, whose exit status then becomes 4.

#include <string>

#include "base/RefCounted.h"
#include "model/MapDocument.h"

namespace kartolo::zcmtool {

inline constexpr int DamagedMapStatus = 4;

struct LoadedMap {
    Ref<TMapDocument> document;
    int32_t result = 0;
    bool damaged = false;

    // What a command that did its work returns.
    int Status() const { return damaged ? DamagedMapStatus : 0; }
};

LoadedMap LoadMap(const std::string& path);

// From now on every map loaded stays in memory until the process ends: the
// command line drops its map on exit, and freeing a large one object by
// object would cost a good part of the run for nothing.
void KeepMapsUntilExit();
// What LoadMap does with its map, for a command that makes one.
void KeepMapUntilExit(const Ref<TMapDocument>& document);

}  // namespace kartolo::zcmtool
