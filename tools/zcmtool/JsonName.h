#pragma once

#include <cstddef>
#include <string_view>

namespace kartolo::json {

// A member's name: a literal of this tool, checked while compiling to need
// no escaping, so that it is copied as it is.
class Name {
public:
    template <size_t N>
    consteval Name(const char (&text)[N]) : m_text(text, N - 1)
    {
        for (size_t i = 0; i + 1 < N; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') throw "a name must be plain ASCII";
        }
    }
    std::string_view Text() const { return m_text; }

private:
    std::string_view m_text;
};

}  // namespace kartolo::json
