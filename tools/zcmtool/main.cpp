// zcmtool: inspect ".zcm" maps from the command line.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "Commands.h"
#include "MapLoading.h"
#include "OutputPipe.h"
#include "base/Version.h"
#include "networks/MapCommTraces.h"

using namespace kartolo::zcmtool;

// Declares the subcommands with CLI11, binds their options to local request structs, parses the
// command line and hands the filled struct to the chosen command, whose result becomes the exit
// code. The parser keeps references to these locals, so they have to live in main until parsing is
// over. Optional commands sit behind ZCMTOOL_ macros, and each needs the same macro around its
// declaration and its dispatch. A new command needs both places as well.
int main(int argc, char** argv)
{
    CLI::App app{"Inspect Kartolo city maps (.zcm)"};
    app.set_version_flag("--version", std::string("zcmtool ") + kartolo::Version::Text);
    // Exactly one subcommand per run, which lets several of them share variables.
    app.require_subcommand(1);

    // Shared by `info` and `dump`, of which only one can be parsed.
    std::string mapPath;
    auto* info = app.add_subcommand("info", "a readable summary of a map");
    info->add_option("MAP", mapPath, "the .zcm file")->required();

    bool buildModel = false;
    auto* dump = app.add_subcommand("dump", "the whole map as JSON");
    dump->add_option("MAP", mapPath, "the .zcm file")->required();
    dump->add_flag("--build-model", buildModel, "switch the network activity model on before dumping");

    GeoRequest geo;
    auto* geoCommand = app.add_subcommand("geo", "convert coordinates of a page");
    geoCommand->add_option("MAP", geo.mapPath, "the .zcm file")->required();
    // capture_default_str puts the value the field holds at this moment into the help text, so the
    // defaults are kept in the request structs alone.
    geoCommand->add_option("--page", geo.page, "page index, from 0")->capture_default_str();
    geoCommand->require_subcommand(1);
    // Adds one operation under `geo`. The callback runs during parsing, long after this lambda has
    // returned; it copies just the pointer `name`, so the name has to be a string literal or live
    // as long.
    auto addGeoOperation = [&](const char* name, const char* help, const char* a, const char* b) {
        auto* op = geoCommand->add_subcommand(name, help);
        // The three operations share geo.a and geo.b: latitude and longitude for to-linear, X and
        // Y for the other two. geo.operation tells Geo which is meant.
        op->add_option(a, geo.a)->required();
        op->add_option(b, geo.b)->required();
        op->callback([&geo, name] { geo.operation = name; });
    };
    addGeoOperation("to-linear", "latitude and longitude in degrees to map units", "LAT", "LON");
    addGeoOperation("to-geo", "map units to latitude and longitude", "X", "Y");
    addGeoOperation("labels", "the grid label texts of a map point", "X", "Y");

    RouteRequest route;
    auto* routeCommand = app.add_subcommand("route", "search a route through a network level");
    routeCommand->add_option("MAP", route.mapPath, "the .zcm file")->required();
    routeCommand->add_option("--page", route.page, "page index, from 0")->capture_default_str();
    // Makes a parser that writes into the given point. It holds a reference, so the point must
    // outlive the parsing.
    auto parsePoint = [](RoutePoint& point) {
        return [&point](const std::string& text) {
            // Both numbers must convert: "1200,-340" gives 2 and passes, "1200" gives 1 and is
            // refused. The exception is one CLI11 reports as a usage error.
            if (std::sscanf(text.c_str(), "%d,%d", &point.X, &point.Y) != 2)
                throw CLI::ValidationError("a point is X,Y in map units, e.g. 1200,-340");
        };
    };
    routeCommand->add_option_function<std::string>("--from", parsePoint(route.from), "start point X,Y")->required();
    routeCommand->add_option_function<std::string>("--to", parsePoint(route.to), "end point X,Y")->required();
    routeCommand->add_option("--level-key", route.levelKey, "LevelKey of the level to search")->capture_default_str();
    routeCommand
        ->add_option_function<std::string>(
            "--algorithm",
            [&route](const std::string& text) {
                // CLI11 runs the IsMember check before this function, so stoi only ever sees "1"
                // to "4". Without the option the function is not called and route.algorithm keeps
                // its initial value.
                route.algorithm = text == "shortest" ? kartolo::TraceShortest : std::stoi(text);
            },
            "order of the search, 1 to 4, or shortest for the shortest ways (default 4)")
        ->check(CLI::IsMember({"1", "2", "3", "4", "shortest"}));
    routeCommand->add_option("--depth", route.depth, "most partial routes kept")->capture_default_str();
    routeCommand->add_option("--count", route.count, "complete routes wanted")->capture_default_str();
    routeCommand->add_option("--percent", route.percent, "detour allowed, in percent")->capture_default_str();
    routeCommand->add_flag("--complete-only", route.completeOnly, "print only the complete routes");
    // Zero has to pass the check because it turns the limit off.
    routeCommand->add_option("--timeout", route.timeout, "stop the search after S seconds, 0 for never")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();

    MakeDemoRequest demoRequest;
    auto* makeDemo = app.add_subcommand("make-demo", "write the demo city, or a large city for benchmarks");
    makeDemo->add_option("OUT", demoRequest.outPath, "the .zcm file to write")->required();
    // Zero is refused here since MakeDemo takes it for the demo city. The upper limit is checked
    // by MakeDemo itself.
    makeDemo->add_option("--blocks", demoRequest.blocks, "a large city of N x N blocks instead of the demo")
        ->check(CLI::PositiveNumber);
    // Left empty when the option is missing, which MakeDemo reads as "do not write".
    makeDemo->add_option("--network-symbols", demoRequest.networkSymbolsPath, "also write the network symbols (.mrk)");
    makeDemo->add_option("--library", demoRequest.libraryPath, "also write the map symbol library (.mrk)");

    NmeaRequest nmea;
    auto* nmeaCommand = app.add_subcommand("nmea", "read a receiver log as JSON lines: fixes, satellites, records");
    nmeaCommand->add_option("LOG", nmea.logPath, "the NMEA 0183 log")->required();
    // The three options fill the nested thresholds directly, so their defaults shown in the help
    // come from there.
    nmeaCommand->add_option("--position", nmea.thresholds.Position, "record after moving this many metres")
        ->capture_default_str();
    nmeaCommand->add_option("--speed", nmea.thresholds.Speed, "record after a speed change of this many km/h")
        ->capture_default_str();
    nmeaCommand->add_option("--course", nmea.thresholds.Course, "record after a course change of this many degrees")
        ->capture_default_str();

#ifdef ZCMTOOL_RENDER
    RenderRequest render;
    auto* renderCommand = app.add_subcommand("render", "paint a page as the map view does, into a PNG or PDF file");
    renderCommand->add_option("MAP", render.mapPath, "the .zcm file")->required();
    renderCommand->add_option("--page", render.page, "page index, from 0")->capture_default_str();
    // No captured default: the fallback is the page's own scale, which is unknown until the map is
    // read. The same goes for the grid step.
    renderCommand->add_option("--scale", render.scale, "scale in percent (default: the page's)");
    // Kept in a variable so that --centre can exclude it; giving both is a usage error.
    auto* originOption = renderCommand->add_option("--origin", render.origin, "view origin X,Y in map units");
    renderCommand->add_flag("--centre", render.centre, "centre the page's content box, as on opening")
        ->excludes(originOption);
    renderCommand->add_option("--size", render.size, "picture size WxH in pixels")->capture_default_str();
    renderCommand->add_option("--grid", render.grid, "grid step in map units, 0 for none (default: the page's)");
    renderCommand->add_option("--labels", render.labels, "grid labels")
        ->check(CLI::IsMember({"metre", "degree", "none"}));
    renderCommand->add_flag("--compass", render.compass, "draw the compass rose");
    renderCommand->add_flag("--build-model", render.buildModel, "switch the network activity model on first");
    renderCommand->add_option("-o,--output", render.output, "the PNG file to write (PDF when it ends in .pdf)")->required();
#endif

#ifdef ZCMTOOL_FORM
    FormRequest form;
    auto* formCommand = app.add_subcommand("form", "build a form description off screen: its message and controls as JSON");
    formCommand->add_option("DESCRIPTION", form.descriptionPath, "the form description (Windows-1251 text)")->required();
    formCommand->add_option("--png", form.png, "also save a picture of the form");
    formCommand->add_option("--size", form.size, "form size WxH in pixels")->capture_default_str();
    formCommand->add_flag("--design-marks", form.designMarks, "show the controls' design marks");
#endif

#ifdef ZCMTOOL_SCRIPT
    ScriptRequest script;
    auto* scriptCommand = app.add_subcommand("script", "run one of a map's functions headless and print its result");
    scriptCommand->add_option("MAP", script.mapPath, "the .zcm file")->required();
    scriptCommand->add_option("FUNCTION", script.function, "the function's name")->required();
    // Not required, unlike the two before it, so a function can be run without arguments.
    scriptCommand->add_option("ARGS", script.args, "text arguments");
#endif

    // Shared by the `routes` operations; the file kinds swap between them, as to-gpx reads a .zrt
    // file and from-gpx writes one.
    std::string routesIn, routesOut;
    auto* routesCommand = app.add_subcommand("routes", "route files (.zrt): as JSON, to and from GPX");
    routesCommand->require_subcommand(1);
    auto* routesInfo = routesCommand->add_subcommand("info", "every route and its vertices as JSON");
    routesInfo->add_option("ROUTES", routesIn, "the .zrt file")->required();
#ifdef ZCMTOOL_GPX
    // Without ZCMTOOL_GPX the two conversions are unknown to the parser, and `info` is the only
    // operation left.
    auto* toGpx = routesCommand->add_subcommand("to-gpx", "write the routes as GPX 1.1");
    toGpx->add_option("ROUTES", routesIn, "the .zrt file")->required();
    toGpx->add_option("OUT", routesOut, "the .gpx file to write")->required();
    auto* fromGpx = routesCommand->add_subcommand("from-gpx", "routes and track segments of a GPX file to a route file");
    fromGpx->add_option("GPX", routesIn, "the .gpx file")->required();
    fromGpx->add_option("OUT", routesOut, "the .zrt file to write")->required();
#endif

    // Returns from main on a usage error, and also after --help or --version. Past this line the
    // request structs are filled.
    CLI11_PARSE(app, argc, argv);
    KeepMapsUntilExit();

    // Covers the commands only; parse errors were dealt with by the macro above.
    try {
        if (info->parsed()) return Info(mapPath, std::cout);
        if (dump->parsed()) {
            WidenOutputPipe();
            return Dump(mapPath, buildModel, std::cout);
        }
        if (geoCommand->parsed()) return Geo(geo, std::cout, std::cerr);
        if (routeCommand->parsed()) return Route(route, std::cout, std::cerr);
        if (nmeaCommand->parsed()) return Nmea(nmea, std::cout, std::cerr);
        if (makeDemo->parsed()) return MakeDemo(demoRequest, std::cout, std::cerr);
        // Tests the nested operation, not routesCommand, which is parsed for each of its
        // operations.
        if (routesInfo->parsed()) return RoutesInfo(routesIn, std::cout, std::cerr);
#ifdef ZCMTOOL_GPX
        if (toGpx->parsed()) return RoutesToGpx(routesIn, routesOut, std::cerr);
        if (fromGpx->parsed()) return RoutesFromGpx(routesIn, routesOut, std::cerr);
#endif
#ifdef ZCMTOOL_RENDER
        if (renderCommand->parsed()) return Render(render, std::cout, std::cerr);
#endif
#ifdef ZCMTOOL_SCRIPT
        if (scriptCommand->parsed()) return Script(script, std::cout, std::cerr);
#endif
#ifdef ZCMTOOL_FORM
        if (formCommand->parsed()) return Form(form, std::cout, std::cerr);
#endif
    } catch (const std::exception& e) {
        // Exceptions from a command end up as one line on stderr and exit code 1, so standard
        // output carries only results.
        std::cerr << "zcmtool: " << e.what() << '\n';
        return 1;
    }
    // Reached only if a declared subcommand has no dispatch line above.
    return 1;
}
