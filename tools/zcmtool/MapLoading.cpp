#include "MapLoading.h"

#include <iostream>

namespace kartolo::zcmtool {

LoadedMap LoadMap(const std::string& path)
{
    LoadedMap loaded;
    loaded.document = MakeRef<TMapDocument>();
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
