#include "MapLoading.h"

#include <iostream>
#include <vector>

namespace kartolo::zcmtool {
namespace {

// Never destroyed, so that what it holds is never freed; still reachable, so
// a leak checker does not count it.
std::vector<Ref<TMapDocument>>* g_keptMaps = nullptr;

}  // namespace

void KeepMapsUntilExit()
{
    if (!g_keptMaps) g_keptMaps = new std::vector<Ref<TMapDocument>>;
}

void KeepMapUntilExit(const Ref<TMapDocument>& document)
{
    if (g_keptMaps) g_keptMaps->push_back(document);
}

LoadedMap LoadMap(const std::string& path)
{
    LoadedMap loaded;
    loaded.document = MakeRef<TMapDocument>();
    KeepMapUntilExit(loaded.document);
    loaded.result = loaded.document->Open(path);
    const TReadDiagnostics& diagnostics = loaded.document->Diagnostics();
    if (loaded.result == 0 && diagnostics.Damaged()) {
        loaded.damaged = true;
        std::cerr << "zcmtool: " << path << ": файл карты повреждён, прочитан не полностью: " << diagnostics.Text()
                  << '\n';
    }
    return loaded;
}

}  // namespace kartolo::zcmtool
