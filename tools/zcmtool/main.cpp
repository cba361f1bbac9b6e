// zcmtool: inspect ".zcm" maps from the command line.

#include <CLI/CLI.hpp>

#include <iostream>

#include "Commands.h"

using namespace kartolo::zcmtool;

int main(int argc, char** argv)
{
    CLI::App app{"Inspect Kartolo city maps (.zcm)"};
    app.require_subcommand(1);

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
    geoCommand->add_option("--page", geo.page, "page index, from 0")->capture_default_str();
    geoCommand->require_subcommand(1);
    auto addGeoOperation = [&](const char* name, const char* help, const char* a, const char* b) {
        auto* op = geoCommand->add_subcommand(name, help);
        op->add_option(a, geo.a)->required();
        op->add_option(b, geo.b)->required();
        op->callback([&geo, name] { geo.operation = name; });
    };
    addGeoOperation("to-linear", "latitude and longitude in degrees to map units", "LAT", "LON");
    addGeoOperation("to-geo", "map units to latitude and longitude", "X", "Y");
    addGeoOperation("labels", "the grid label texts of a map point", "X", "Y");

    CLI11_PARSE(app, argc, argv);

    try {
        if (info->parsed()) return Info(mapPath, std::cout);
        if (dump->parsed()) return Dump(mapPath, buildModel, std::cout);
        if (geoCommand->parsed()) return Geo(geo, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "zcmtool: " << e.what() << '\n';
        return 1;
    }
    return 1;
}
