#include <ostream>

#include "Commands.h"
#include "JsonDump.h"
#include "MapLoading.h"
#include "base/Cp1251.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommTraces.h"
#include "networks/MapComms.h"
#include "networks/MapNodesList.h"

namespace kartolo::zcmtool {
namespace {

using nlohmann::ordered_json;

ordered_json NodeRef(const TMapCommNode& node)
{
    const TMapComm* object = node.Owner();
    return {{"level", object ? object->LevelIndex() : -1},
            {"object", object ? object->ObjectIndex() : -1},
            {"node", object ? object->IndexOfNode(&node) : -1},
            {"X", node.X()},
            {"Y", node.Y()}};
}

ordered_json RouteJson(const TMapNodesList& route)
{
    ordered_json nodes = ordered_json::array();
    for (const TMapCommNode* node : route.Nodes()) nodes.push_back({node->X(), node->Y()});
    return {{"Complete", route.Complete()},
            {"Length", route.Length()},
            {"Transitions", route.Transitions()},
            {"Distance", route.Distance()},
            {"Limit", route.Limit()},
            {"Progress", json::Float(route.Progress())},
            {"nodes", nodes}};
}

}  // namespace

int Route(const RouteRequest& request, std::ostream& out, std::ostream& err)
{
    LoadedMap map = LoadMap(request.mapPath);
    if (map.result != 0) return map.result;
    TMapPage* page = map.document->Pages()->Page(request.page);
    if (!page) {
        err << "zcmtool: the map has no page " << request.page << '\n';
        return 2;
    }
    TMapComms* level = page->CommLevels()->FindByKey(Cp1251::FromUtf8(request.levelKey));
    if (!level) {
        err << "zcmtool: page " << request.page << " has no network level with the key \"" << request.levelKey
            << "\"\n";
        return 2;
    }
    TMapCommNode* start = level->NearestNode(request.from.X, request.from.Y);
    TMapCommNode* end = level->NearestNode(request.to.X, request.to.Y);
    if (!start || !end) {
        err << "zcmtool: the level \"" << request.levelKey << "\" has no nodes\n";
        return 2;
    }
    Ref<TMapCommTraces> traces;
    TMapCommTraces::Search(page, traces, start, end, request.percent, request.algorithm, request.depth,
                           request.count);
    ordered_json routes = ordered_json::array();
    for (int i = 0; traces && i < traces->Count(); ++i) routes.push_back(RouteJson(*traces->Route(i)));
    out << ordered_json{{"start", NodeRef(*start)}, {"end", NodeRef(*end)}, {"routes", routes}}.dump(1) << '\n';
    return map.Status();
}

}  // namespace kartolo::zcmtool
