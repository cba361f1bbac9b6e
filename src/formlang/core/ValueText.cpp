/*
 * Converts property values from description text and from script values into flags, integers and
 * alignments, and checks component names. The text functions work on bytes alone. The flag and
 * 16-bit conversions both build on NumberOfValue, so they accept and refuse the same script
 * values.
 */
#include "formlang/core/ValueText.h"

#include <array>
#include <limits>

#include "base/Cp1251.h"
#include "script/VariantConversion.h"

namespace kartolo {
namespace {

// In TDesignAlign order, since the index is cast to the enum and back.
constexpr std::array<std::string_view, 7> AlignNames = {"None", "Top", "Bottom", "Left", "Right", "Client", "Custom"};

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLatinLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool FlagFromText(std::string_view text) { return text != "false"; }

int32_t DecimalPrefix(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t value = 0;
    // 2147483648, one more than the largest int32_t, so that the magnitude of the smallest one
    // still fits.
    constexpr int64_t Limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; at < text.size() && IsDigit(text[at]); ++at)
        if (value < Limit) value = value * 10 + (text[at] - '0');
    if (value > Limit) value = Limit;
    if (negative) return int32_t(-value);
    return value >= Limit ? std::numeric_limits<int32_t>::max() : int32_t(value);
}

std::optional<TDesignAlign> AlignFromText(std::string_view text)
{
    const std::string wanted = Cp1251::ToLower(text);
    for (size_t i = 0; i < AlignNames.size(); ++i)
        if (Cp1251::ToLower(AlignNames[i]) == wanted) return TDesignAlign(i);
    return std::nullopt;
}

std::string_view AlignName(TDesignAlign align) { return AlignNames[size_t(align)]; }

std::optional<TDesignAlign> AlignFromNumber(int32_t number)
{
    if (number < 0 || number >= int32_t(AlignNames.size())) return std::nullopt;
    return TDesignAlign(number);
}

std::optional<int32_t> NumberOfValue(const Variant& value)
{
    if (auto number = ToInt32(value)) return number;
    // Covers the types for which the conversion above gave no number.
    switch (value.vt()) {
    case VT_EMPTY: case VT_NULL: return 0;
    case VT_BOOL: case VT_UI1: case VT_ERROR: return int32_t(value.IntValue());
    default: return std::nullopt;
    }
}

std::optional<bool> FlagOfValue(const Variant& value)
{
    auto number = NumberOfValue(value);
    if (!number) return std::nullopt;
    // 65536 has its low 16 bits clear and is false; -1 is true.
    return (uint32_t(*number) & 0xFFFFu) != 0;
}

std::optional<int32_t> Low16OfValue(const Variant& value)
{
    auto number = NumberOfValue(value);
    if (!number) return std::nullopt;
    // 65535 becomes -1, and 40000 becomes -25536.
    return int32_t(int16_t(uint16_t(uint32_t(*number) & 0xFFFFu)));
}

bool IsComponentName(std::string_view name)
{
    if (name.empty()) return true;
    // A digit may not come first: "_a1" passes and "1a" does not.
    if (!IsLatinLetter(name[0]) && name[0] != '_') return false;
    for (char c : name)
        if (!IsLatinLetter(c) && !IsDigit(c) && c != '_') return false;
    return true;
}

}  // namespace kartolo
