#pragma once
// Routes exchanged with other GPS and map programs through GPX 1.1.  Every
// route is written as an `rte` of `rtept`s with its name, and its colour and
// width in an extension element of our own namespace; on reading, routes
// and every segment of a track become routes, and what is not known
// (waypoints, elevations, times, other extensions) is passed over.
//
// GPX latitudes are positive north, the map's are positive south; both have
// east longitudes positive.  The records here are in the map's convention.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "viewer/core/RouteFile.h"

namespace kartolo {

inline constexpr const char* GpxRouteNamespace = "urn:kartolo:gpx:route:1";

struct TGpxContent {
    std::vector<TRouteRecord> Routes;
    // UTF-8 text for the user when the file is not GPX or is damaged; the
    // routes are then empty.
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// Records with another tag (routes left empty by a route file) are left out.
std::vector<uint8_t> WriteGpx(const std::vector<TRouteRecord>& routes);
// Imported routes are users' routes (key "ROUTE"); without our extension a
// route is red and 1 wide, as a new route is.
TGpxContent ReadGpx(std::span<const uint8_t> bytes);

}  // namespace kartolo
