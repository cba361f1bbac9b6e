#pragma once
// The whole model as JSON (UTF-8), in the shape docs/zcm-json.md describes.
// Every 32-bit field is printed as the signed integer stored.

#include <nlohmann/json.hpp>

namespace kartolo {

class TMapDocument;
class TMapPage;
class TMapObjects;
class TMapObject;
class TMapMarks;
class TMapCommLevels;
class TParams;
class TObjectParam;
class TMapScriptData;

namespace json {

nlohmann::ordered_json Descriptors(const TParams& params);
nlohmann::ordered_json Values(const TObjectParam& values);
nlohmann::ordered_json Marks(const TMapMarks& marks);
nlohmann::ordered_json Object(const TMapObject& object);
nlohmann::ordered_json Layer(const TMapObjects& layer);
nlohmann::ordered_json Levels(const TMapCommLevels& levels);
nlohmann::ordered_json Page(const TMapPage& page);
nlohmann::ordered_json Script(const TMapScriptData& script);
nlohmann::ordered_json Document(const TMapDocument& document);

// A model text (Windows-1251) as a JSON string.
nlohmann::ordered_json Text(const std::string& cp1251);
// A float32 printed with the fewest digits that read back as the same float.
nlohmann::ordered_json Float(float value);

}  // namespace json
}  // namespace kartolo
