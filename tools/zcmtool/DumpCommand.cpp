#include <ostream>

#include "Commands.h"
#include "JsonDump.h"
#include "MapLoading.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"

namespace kartolo::zcmtool {

int Dump(const std::string& mapPath, bool buildModel, std::ostream& out)
{
    LoadedMap map = LoadMap(mapPath);
    if (map.result != 0) return map.result;
    if (buildModel) {
        map.document->CommLevels()->BuildModel();
        TMapPages& pages = *map.document->Pages();
        for (int i = 0; i < pages.Count(); ++i) pages.Page(i)->CommLevels()->BuildModel();
    }
    json::JsonStream stream(out);
    json::Document(stream, *map.document);
    // Flushed now: a leak checker that finds something ends the process
    // before the standard streams are flushed.
    stream.Flush();
    out << '\n' << std::flush;
    return map.Status();
}

}  // namespace kartolo::zcmtool
