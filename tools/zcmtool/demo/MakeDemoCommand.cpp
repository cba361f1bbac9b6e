// zcmtool make-demo: writes a generated map and, on request, its two symbol files.

#include <ostream>

#include "Commands.h"
#include "MapLoading.h"
#include "demo/DemoCity.h"
#include "base/FileIO.h"
#include "model/MapFileWriter.h"
#include "model/MapObjects.h"
#include "model/MapPages.h"
#include "model/SymbolFile.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo::zcmtool {
namespace {

// Builds the demo city or a large one, serialises it in memory, writes the map and then the symbol
// files asked for. The result is the exit code: 2 for a block count out of range, 1 for a failed
// write, 0 after the summary is printed.
struct TCounts {
    int64_t mapObjects = 0;
    int64_t networkObjects = 0;
};

// Sums the sizes of the layers and network levels of each page; the symbol tables are not
// included.
TCounts Count(const TMapDocument& document)
{
    TCounts counts;
    for (int p = 0; p < document.Pages()->Count(); ++p) {
        const TMapPage& page = *document.Pages()->Page(p);
        for (int l = 0; l < page.LayerCount(); ++l) counts.mapObjects += page.Layer(l)->Count();
        for (int l = 0; l < page.CommLevels()->Count(); ++l) counts.networkObjects += page.CommLevels()->Layer(l)->Count();
    }
    return counts;
}

// Reports a failure to `err` and passes the outcome on, so that callers can test and return in one
// line.
bool Written(const FileWriteResult& written, std::ostream& err)
{
    if (!written) err << "zcmtool: " << written.Error << '\n';
    return bool(written);
}

}  // namespace

int MakeDemo(const MakeDemoRequest& request, std::ostream& out, std::ostream& err)
{
    // Zero is let through because it selects the demo city.
    if (request.blocks < 0 || request.blocks > demo::LargeCityMaxBlocks) {
        err << "zcmtool: --blocks takes 1 to " << demo::LargeCityMaxBlocks << '\n';
        return 2;
    }
    Ref<TMapDocument> document = request.blocks > 0 ? demo::MakeLargeCity(request.blocks) : demo::MakeDemoCity();
    KeepMapUntilExit(document);
    const std::vector<uint8_t> bytes = WriteMapFile(*document, demo::DemoVersion);
    if (!Written(WriteFileAtomically(request.outPath, bytes), err)) return 1;
    // An empty path means the file was not asked for. If this write fails, the map written before
    // it stays.
    if (!request.networkSymbolsPath.empty() && !Written(SaveNetworkSymbols(*document, request.networkSymbolsPath), err))
        return 1;
    if (!request.libraryPath.empty() && !Written(SaveSymbolLibrary(*document, request.libraryPath), err)) return 1;
    const TCounts counts = Count(*document);
    out << request.outPath << ": " << document->Pages()->Count() << " pages, " << counts.mapObjects
        << " map objects, " << counts.networkObjects << " network objects, " << bytes.size() << " bytes\n";
    return 0;
}

}  // namespace kartolo::zcmtool
