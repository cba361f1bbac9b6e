// The GPX reader: what it reads must write as GPX that reads back to as many
// routes with as many points.
#include <cstdlib>

#include "gpx/GpxFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kartolo;
    TGpxContent content = ReadGpx({data, size});
    if (!content.Ok()) return 0;
    TGpxContent back = ReadGpx(WriteGpx(content.Routes));
    if (!back.Ok() || back.Routes.size() != content.Routes.size()) std::abort();
    for (size_t i = 0; i < back.Routes.size(); ++i)
        if (back.Routes[i].Tops.size() != content.Routes[i].Tops.size()) std::abort();
    return 0;
}
