/*
 * Searches a page's layers for objects by text and narrows the result line by line through
 * ownership. FindChain lower-cases each line and calls FindObjects, which turns the previous hits
 * into a set of names and scans the chosen layers against it. Hits come out in layer order, then
 * in item order within a layer.
 */
#include "editors/MapFindSearch.h"

#include <unordered_set>

#include "base/Cp1251.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"

namespace kartolo {
namespace {

bool Holds(const std::string& value, std::string_view loweredText)
{
    // An empty text would be found in any value; FindObjects returns early to prevent that.
    return Cp1251::ToLower(value).find(loweredText) != std::string::npos;
}

bool Matches(const TMapObject& object, std::string_view loweredText)
{
    const TObjectParam& params = *object.Params();
    return Holds(params.GetText(MapObjectParam::Name), loweredText) ||
           Holds(params.GetText(MapObjectParam::Caption), loweredText);
}

std::unordered_set<std::string> OwnerNames(const TFoundObjects& objects)
{
    std::unordered_set<std::string> names;
    for (const auto& object : objects) {
        std::string name = object->Params()->GetText(MapObjectParam::Name);
        // An unnamed object must not add an empty name, or objects without an Owner would count as
        // its belongings.
        if (!name.empty()) names.insert(std::move(name));
    }
    return names;
}

void SearchLayer(const TMapObjects& layer, std::string_view text, const std::unordered_set<std::string>* owners,
                 TFoundObjects& found)
{
    for (int i = 0; i < layer.Count(); ++i) {
        TMapObject* object = layer.Item(i);
        if (!Matches(*object, text)) continue;
        // A null set means no filter, whereas an empty set rejects all objects.
        if (owners && !owners->contains(object->Params()->GetText(MapObjectParam::Owner))) continue;
        found.emplace_back(object);
    }
}

}  // namespace

TFoundObjects FindObjects(const TMapPage& page, int layerChoice, std::string_view text,
                          const TFoundObjects* previous)
{
    TFoundObjects found;
    if (text.empty()) return found;
    std::unordered_set<std::string> owners;
    if (previous) owners = OwnerNames(*previous);
    const auto* ownersFilter = previous ? &owners : nullptr;
    if (layerChoice == AllLayers) {
        for (int i = 0; i < page.LayerCount(); ++i) SearchLayer(*page.Layer(i), text, ownersFilter, found);
    } else if (const TMapObjects* layer = page.Layer(layerChoice - 1); layer && layerChoice > 0) {
        SearchLayer(*layer, text, ownersFilter, found);
    }
    return found;
}

TFoundObjects FindChain(const TMapPage& page, int layerChoice, const std::vector<std::string>& lines)
{
    TFoundObjects results;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string lowered = Cp1251::ToLower(lines[i]);
        // The old results are read in full before the assignment replaces them. If "north" finds
        // an object named N1, a next line "pump" keeps matches whose Owner is exactly N1. Once a
        // line finds nothing, the lines after it find nothing either.
        results = FindObjects(page, layerChoice, lowered, i == 0 ? nullptr : &results);
    }
    return results;
}

std::string FoundObjectText(const TMapObject& object)
{
    const TObjectParam& params = *object.Params();
    std::string name = params.GetText(MapObjectParam::Name);
    if (name.empty()) name = params.GetText(MapObjectParam::Caption);
    // No separator is added: Owner "A1" and name "P2" show as "A1P2".
    return params.GetText(MapObjectParam::Owner) + name;
}

}  // namespace kartolo
