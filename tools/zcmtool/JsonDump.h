#pragma once
// The whole model as JSON (UTF-8), in the shape docs/zcm-json.md describes.
// Every 32-bit field is printed as the signed integer stored.  Each part is
// written to a stream as it is walked, so a dump takes no memory beyond the
// stream's buffer, whatever the size of the map.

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

void Descriptors(JsonStream& out, const TParams& params);
void Values(JsonStream& out, const TObjectParam& values);
void Marks(JsonStream& out, const TMapMarks& marks);
void Object(JsonStream& out, const TMapObject& object);
void Layer(JsonStream& out, const TMapObjects& layer);
void Levels(JsonStream& out, const TMapCommLevels& levels);
void Page(JsonStream& out, const TMapPage& page);
void Script(JsonStream& out, const TMapScriptData& script);
void Document(JsonStream& out, const TMapDocument& document);

// For the commands that print small trees: a model text (Windows-1251) as
// a JSON string, and a float32 printed with the fewest digits that read
// back as the same float.
nlohmann::ordered_json Text(const std::string& cp1251);
nlohmann::ordered_json Float(float value);

}  // namespace json
}  // namespace kartolo
