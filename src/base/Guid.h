#pragma once
// A GUID in the registry layout.  Text form: 38 characters, braces, upper-case
// hexadecimal digits in groups of 8-4-4-4-12.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartolo {

struct TGuid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    // A random version-4 GUID from the system's random source.
    static TGuid NewGuid();
    static std::optional<TGuid> Parse(std::string_view text);
    std::string ToString() const;

    friend bool operator==(const TGuid&, const TGuid&) = default;
};

// A new GUID in its text form: what the model stores in "GUID" parameters.
std::string NewGuidText();

}  // namespace kartolo
