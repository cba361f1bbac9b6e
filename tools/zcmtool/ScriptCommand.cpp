// zcmtool script: runs one of a map's own functions headless, with the map
// as the global Map, and prints its result, for map authors and tests.

#include <QCoreApplication>

#include <memory>
#include <ostream>

#include "Commands.h"
#include "MapLoading.h"
#include "script/MapForms.h"
#include "script/MapMenus.h"
#include "script/MapScriptData.h"
#include "scripthost/ScriptHost.h"

namespace kartolo::zcmtool {

int Script(const ScriptRequest& request, std::ostream& out, std::ostream& err)
{
    std::unique_ptr<QCoreApplication> app;
    int argc = 1;
    char name[] = "zcmtool";
    char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    LoadedMap map = LoadMap(request.mapPath);
    if (!map.document || map.result != 0) return map.result ? map.result : 2;
    TScriptHost host;
    host.SetGlobal("Map", map.document.Get());
    // The map's forms and menus, with no windows behind them: a form builds
    // no window and SetToolBar finds no tool bar host.
    TMapScriptData& script = map.document->ScriptData();
    host.SetGlobal("Forms", script.Forms());
    host.SetGlobal("Menus", script.Menus());
    TScriptResult result = host.LoadFunctions(script.Functions());
    if (result.Ok) result = host.CallFunction(request.function, request.args);
    if (!result.Ok) {
        err << "zcmtool: " << result.Text;
        if (result.Line > 0) err << " (line " << result.Line << ")";
        err << '\n';
        return 1;
    }
    out << result.Text << '\n';
    return map.Status();
}

}  // namespace kartolo::zcmtool
