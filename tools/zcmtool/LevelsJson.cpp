#include "JsonDump.h"

#include "networks/MapCommLevels.h"

namespace kartolo::json {

nlohmann::ordered_json Levels(const TMapCommLevels& levels)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    (void)levels;
    return list;
}

}  // namespace kartolo::json
