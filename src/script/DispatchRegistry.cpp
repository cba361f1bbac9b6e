/*
 * Finds an object's member table by its runtime type. The first call builds a map from each
 * table's Type() to its address, and later calls only search it; the map does not own the tables.
 */
#include <typeindex>
#include <unordered_map>

#include "script/DispatchTables.h"

namespace kartolo {

const TDispatchClass* DispatchClassOf(const TRefCounted& object)
{
    // Listing every table here is also what keeps their object files in the
    // link: nothing else refers to them.
    static const auto classes = [] {
        std::unordered_map<std::type_index, const TDispatchClass*> byType;
        // A class left out of this list has no table, so its names are unknown and its ids answer
        // null.
        for (const TDispatchClass* table : {
                 &MapDocumentDispatch(), &MapPagesDispatch(), &MapPageDispatch(), &MapLevelsDispatch(),
                 &MapObjectsDispatch(), &MapObjectDispatch(), &MapMarksDispatch(), &MapMarkDispatch(),
                 &ObjectParamDispatch(), &ParamsDispatch(), &ParamDispatch(), &MapCommLevelsDispatch(),
                 &MapCommsDispatch(), &MapCommDispatch(), &MapCommNodeDispatch(), &MapCommStatusDispatch(),
                 &MapCommTracesDispatch(), &ZCMAFontDispatch(), &ZCMAStringsDispatch(), &ZCMABitmapDispatch(),
                 &MapFormsDispatch(), &MapFormDispatch(), &MapMenusDispatch(), &MapMenuDispatch(),
                 &MapMenuItemDispatch(),
             })
            byType.emplace(table->Type(), table);
        return byType;
    }();
    // A class derived from a listed one is not found under its base; it needs its own entry.
    auto found = classes.find(typeid(object));
    return found == classes.end() ? nullptr : found->second;
}

}  // namespace kartolo
