#pragma once
// How the library reads the colour and icon values its callers pass.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kartolo {

// A system colour carries 0x80 (as the platform passes it) or 0xFF (as the
// map component passes it) in the top byte and the system colour index in the
// low byte; 15 is the button face.  Other values are 0x00BBGGRR.
inline constexpr int SystemColourButtonFace = 15;
std::optional<int> SystemColourIndex(int32_t colour);

enum class DialogIcon { None, Warning, Question, Error, Information };
// "ICONWARNING", "ICONQUESTION", ...; the platform's synonyms included.
// Unknown or empty names show no icon.
DialogIcon IconByName(std::string_view name);

}  // namespace kartolo
