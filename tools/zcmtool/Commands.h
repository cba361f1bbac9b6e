#pragma once
// The zcmtool sub-commands.  Each returns the process exit status and writes
// its result to `out`, its complaints to `err`.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "viewer/core/GPSRecorder.h"

namespace kartolo::zcmtool {

int Info(const std::string& mapPath, std::ostream& out);
int Dump(const std::string& mapPath, bool buildModel, std::ostream& out);

struct GeoRequest {
    std::string mapPath;
    int page = 0;
    std::string operation;  // "to-linear", "to-geo" or "labels"
    double a = 0;
    double b = 0;
};
int Geo(const GeoRequest& request, std::ostream& out, std::ostream& err);

struct RoutePoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// As the route editor does: start and end are the nearest nodes to the two
// points in the first level of the page whose "LevelKey" is the key.
struct RouteRequest {
    std::string mapPath;
    int page = 0;
    RoutePoint from;
    RoutePoint to;
    std::string levelKey = "ROUTESINFO";
    int32_t algorithm = 4;
    int32_t depth = 5000;
    int32_t count = 1;
    int32_t percent = 300;
    // Seconds after which the search stops with the routes it has; 0 for none.
    double timeout = 0;
    // Prints only the complete routes, which lead the list.
    bool completeOnly = false;
};
int Route(const RouteRequest& request, std::ostream& out, std::ostream& err);

// A generated map: the demo city, or with `blocks` > 0 the large city of
// blocks x blocks; the symbol files only when their paths are given.
struct MakeDemoRequest {
    std::string outPath;
    int blocks = 0;
    std::string networkSymbolsPath;
    std::string libraryPath;
};
int MakeDemo(const MakeDemoRequest& request, std::ostream& out, std::ostream& err);

// A page painted as the map view paints it, into a PNG file.  Without
// --origin or --centre the page's own view origin is kept.
struct RenderRequest {
    std::string mapPath;
    int page = 0;
    std::optional<int32_t> scale;
    std::string origin;  // "X,Y"
    bool centre = false;
    std::string size = "1024x768";
    std::optional<int32_t> grid;
    std::string labels;  // "metre", "degree", "none"; empty keeps the page's
    bool compass = false;
    bool buildModel = false;
    std::string output;
};
int Render(const RenderRequest& request, std::ostream& out, std::ostream& err);

// A form description built off screen: the parser's message and the control
// tree as JSON; the picture when `png` is given.  Exit status 1 when the
// parser reported a problem.
struct FormRequest {
    std::string descriptionPath;
    std::string png;
    std::string size = "400x300";
    bool designMarks = false;
};
int Form(const FormRequest& request, std::ostream& out, std::ostream& err);

// A recorded receiver log read as the GPS form reads a receiver, with the
// form's recording thresholds unless others are given.
struct NmeaRequest {
    std::string logPath;
    TRecordThresholds thresholds{20, 5, 15};
};
int Nmea(const NmeaRequest& request, std::ostream& out, std::ostream& err);

// One of the map's own functions run headless with the map as `Map`; its
// result printed.  Exit status 1 with the script's message on stderr when it fails.
struct ScriptRequest {
    std::string mapPath;
    std::string function;
    std::vector<std::string> args;
};
int Script(const ScriptRequest& request, std::ostream& out, std::ostream& err);

// Route files: 2 when a file cannot be read or written, 3 for a file that
// is not a route file, DamagedRouteFileStatus for a damaged one.
inline constexpr int DamagedRouteFileStatus = 4;
int RoutesInfo(const std::string& path, std::ostream& out, std::ostream& err);
int RoutesToGpx(const std::string& routesPath, const std::string& gpxPath, std::ostream& err);
int RoutesFromGpx(const std::string& gpxPath, const std::string& routesPath, std::ostream& err);

}  // namespace kartolo::zcmtool
