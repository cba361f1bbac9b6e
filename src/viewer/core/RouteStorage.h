#pragma once
// Saving the session's routes to a route file and loading them back, with
// the one message the user sees when either goes wrong.

#include <cstdint>
#include <string>

namespace kartolo {

class TViewerSession;

// Route files and GPX files of routes are read whole; a larger file is refused.
inline constexpr uint64_t MostRouteFileBytes = 256ull << 20;

struct TRouteStorageResult {
    // The routes layer (loading) or the file (saving) was changed.
    bool Changed = false;
    // UTF-8 text for the user; empty when there is nothing to tell.
    std::string Message;
};

// Nothing is written, not even an empty file, when there are no routes.  The
// file is replaced only once the whole of it is written, so a failure keeps
// the old one.
TRouteStorageResult SaveRoutes(const TViewerSession& session, const std::string& path);
// A file of another kind (magic or version) is passed over without a word; a
// damaged one leaves the routes as they are and says so.
TRouteStorageResult LoadRoutes(TViewerSession& session, const std::string& path);

}  // namespace kartolo
