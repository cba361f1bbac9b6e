// The route file reader, then the routes on a page: what it reads must write
// back to bytes that read the same again.
#include <cstdlib>

#include "model/MapDocument.h"
#include "model/MapPages.h"
#include "viewer/core/RouteFile.h"
#include "viewer/core/ViewerLayers.h"
#include "viewer/core/ViewerSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kartolo;
    TRouteFileContent content = ReadRouteFile({data, size});
    if (content.Status != TRouteFileStatus::Ok) return 0;
    const std::vector<uint8_t> once = WriteRouteFile(content.Records);
    if (WriteRouteFile(ReadRouteFile(once).Records) != once) std::abort();

    TMapDocument doc;
    doc.Pages()->Page(doc.Pages()->Add())->SetGeoReference(-55, 37);
    AddViewerLayers(*doc.Pages());
    TViewerSession session;
    session.MapOpened(*doc.Pages());
    session.ReplaceRoutes(content.Records);
    session.RouteRecords();
    return 0;
}
