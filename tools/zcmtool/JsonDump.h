#pragma once
// The whole model as JSON (UTF-8), in the shape docs/zcm-json.md describes.
// Every 32-bit field is printed as the signed integer stored.  The large
// parts (layers, levels, pages, the document) are written to a stream as
// they are walked, one map or network object at a time, so a dump takes
// the memory of one object, not of the whole tree.

#include <nlohmann/json.hpp>

#include "JsonStream.h"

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
void Layer(JsonStream& out, const TMapObjects& layer);
void Levels(JsonStream& out, const TMapCommLevels& levels);
void Page(JsonStream& out, const TMapPage& page);
nlohmann::ordered_json Script(const TMapScriptData& script);
void Document(JsonStream& out, const TMapDocument& document);

// A model text (Windows-1251) as a JSON string.
nlohmann::ordered_json Text(const std::string& cp1251);
// A float32 printed with the fewest digits that read back as the same float.
nlohmann::ordered_json Float(float value);

}  // namespace json
}  // namespace kartolo
