/*
 * Decodes packed colour values and icon names without touching any widget, so callers do the
 * mapping to Qt themselves.
 */
#include "dialogs/lib/DialogValues.h"

#include "base/Cp1251.h"

namespace kartolo {

std::optional<int> SystemColourIndex(int32_t colour)
{
    // Unsigned, so the shift brings in zeros: 0x8000000F gives the marker 0x80 and the index 15.
    auto bits = static_cast<uint32_t>(colour);
    uint32_t marker = bits >> 24;
    if (marker != 0x80 && marker != 0xFF) return std::nullopt;
    return int(bits & 0xFF);
}

DialogIcon IconByName(std::string_view name)
{
    struct Entry {
        std::string_view name;
        DialogIcon icon;
    };
    static constexpr Entry kIcons[] = {
        {"ICONWARNING", DialogIcon::Warning},         {"ICONEXCLAMATION", DialogIcon::Warning},
        {"ICONQUESTION", DialogIcon::Question},       {"ICONERROR", DialogIcon::Error},
        {"ICONHAND", DialogIcon::Error},              {"ICONSTOP", DialogIcon::Error},
        {"ICONINFORMATION", DialogIcon::Information}, {"ICONASTERISK", DialogIcon::Information},
    };
    // The table is in capitals, so "iconstop" is raised to "ICONSTOP" and matches Error.
    std::string upper = Cp1251::ToUpper(name);
    for (const Entry& entry : kIcons)
        if (entry.name == upper) return entry.icon;
    return DialogIcon::None;
}

}  // namespace kartolo
