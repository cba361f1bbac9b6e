/*
 * Converts one point of a map page between linear and geographic coordinates, or gives its grid
 * labels, and prints the answer as one line of JSON. The request's two numbers change meaning with
 * the operation: geographic for "to-linear", linear X and Y otherwise.
 */
#include <ostream>

#include "Commands.h"
#include "JsonDump.h"
#include "MapLoading.h"
#include "base/Cp1251.h"
#include "base/SafeMath.h"

namespace kartolo::zcmtool {

int Geo(const GeoRequest& request, std::ostream& out, std::ostream& err)
{
    LoadedMap map = LoadMap(request.mapPath);
    if (map.result != 0) return map.result;
    // Null means that the map has no page of that number, which ends in status 2.
    const TMapPage* page = map.document->Pages()->Page(request.page);
    if (!page) {
        err << "zcmtool: the map has no page " << request.page << " (it has " << map.document->Pages()->Count()
            << ")\n";
        return 2;
    }
    nlohmann::ordered_json result;
    if (request.operation == "to-linear") {
        TPoint p = page->GeoToLinearCoord(float(request.a), float(request.b));
        result = {{"X", p.X}, {"Y", p.Y}};
    } else {
        // Linear coordinates are whole units, so a fraction is cut off: 10.9 becomes 10.
        int32_t x = TruncToInt32(request.a), y = TruncToInt32(request.b);
        if (request.operation == "to-geo") {
            TGeoPoint g = page->LinearToGeoCoord(x, y);
            result = {{"Lat", json::Float(g.Lat)}, {"Lon", json::Float(g.Lon)}};
        } else {
            // The longitude label depends on both coordinates, the latitude label on Y alone.
            const TPageGeo& geo = page->Geo();
            result = {{"lat", json::Text(geo.LatitudeLabel(y).Text())},
                      {"lon", json::Text(geo.LongitudeLabel(x, y).Text())},
                      {"metreX", geo.MetreLabel(x)},
                      {"metreY", geo.MetreLabel(y)}};
        }
    }
    out << result.dump() << '\n';
    return map.Status();
}

}  // namespace kartolo::zcmtool
