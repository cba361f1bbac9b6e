#pragma once
// Routes of a page as route file records and back: the vertices go through
// the page's geographic reference, so routes saved on one page land at the
// same places on a page with another reference.

#include <string>
#include <vector>

#include "viewer/core/RouteFile.h"

namespace kartolo {

class TMapObject;
class TMapObjects;
class TPageGeo;

// The key of a route laid by the user; only such objects answer clicks.
inline constexpr const char* UserRouteKey = "ROUTE";

TRouteRecord RouteRecordOf(const TMapObject& route, const TPageGeo& geo);
// Every polyline object of the layer, in order.
std::vector<TRouteRecord> RouteRecordsOf(const TMapObjects& layer, const TPageGeo& geo);
// Fills a new polyline object; a record with another tag leaves it empty.
// Values whose id the layer does not describe are dropped, as on reading a map.
void FillRoute(TMapObject& route, const TRouteRecord& record, const TPageGeo& geo);

}  // namespace kartolo
