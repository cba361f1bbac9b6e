#include "JsonStream.h"

namespace kartolo::json {

void JsonStream::Indent(size_t depth)
{
    for (size_t i = 0; i < depth; ++i) m_out.put(' ');
}

void JsonStream::NextElement()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) return;
    Level& level = m_levels.back();
    m_out << (level.empty ? "\n" : ",\n");
    level.empty = false;
    Indent(m_levels.size());
}

void JsonStream::Key(std::string_view key)
{
    NextElement();
    m_out << nlohmann::ordered_json(key).dump() << ": ";
    m_afterKey = true;
}

void JsonStream::Value(const nlohmann::ordered_json& value)
{
    NextElement();
    // Nested lines take the depth of this place; a line break inside a
    // string is always escaped, so every raw one is the layout's.
    const std::string text = value.dump(1);
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        m_out.write(text.data() + from, std::streamsize(at + 1 - from));
        Indent(m_levels.size());
        from = at + 1;
    }
    m_out.write(text.data() + from, std::streamsize(text.size() - from));
}

void JsonStream::Open(char bracket)
{
    NextElement();
    m_out.put(bracket);
    m_levels.push_back({bracket == '{'});
}

void JsonStream::Close(char bracket)
{
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty) {
        m_out.put('\n');
        Indent(m_levels.size());
    }
    m_out.put(bracket);
}

}  // namespace kartolo::json
