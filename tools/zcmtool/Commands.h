#pragma once
// The zcmtool sub-commands.  Each returns the process exit status and writes
// its result to `out`, its complaints to `err`.

#include <iosfwd>
#include <string>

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

}  // namespace kartolo::zcmtool
