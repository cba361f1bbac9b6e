#pragma once
// Writes JSON as it goes, laid out exactly as nlohmann's dump(1) lays out
// the same tree, so a dump streamed part by part reads byte for byte as the
// tree dumped whole, without ever holding more than one part.

#include <ostream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kartolo::json {

class JsonStream {
public:
    explicit JsonStream(std::ostream& out) : m_out(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // In an object: the member's name; its value follows.
    void Key(std::string_view key);
    // A whole value at the current place.
    void Value(const nlohmann::ordered_json& value);

private:
    struct Level {
        bool object;
        bool empty = true;
    };

    // Separates an array element from the one before it.
    void NextElement();
    void Indent(size_t depth);
    void Open(char bracket);
    void Close(char bracket);

    std::ostream& m_out;
    std::vector<Level> m_levels;
    // A key was written, so the value goes straight after it.
    bool m_afterKey = false;
};

}  // namespace kartolo::json
