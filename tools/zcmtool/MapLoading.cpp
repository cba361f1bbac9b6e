#include "MapLoading.h"

namespace kartolo::zcmtool {

LoadedMap LoadMap(const std::string& path)
{
    LoadedMap loaded;
    loaded.document = MakeRef<TMapDocument>();
    loaded.result = loaded.document->Open(path);
    return loaded;
}

}  // namespace kartolo::zcmtool
