#include "script/VariantConversion.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "base/Cp1251.h"
#include "base/FormatSettings.h"
#include "base/NumberText.h"

namespace kartolo {
namespace {

// The bits of an integer-kind value as the conversions read them.
int64_t Bits(const Variant& v) { return v.IntValue(); }

// Truncation toward zero that refuses what a 32-bit integer cannot hold
// (and NaN), rather than giving an arbitrary value.
std::optional<int32_t> TruncatedInt32(double value)
{
    double t = std::trunc(value);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return std::nullopt;
    return int32_t(t);
}

}  // namespace

std::optional<int32_t> ToInt32(const Variant& value)
{
    switch (value.vt()) {
    case VT_I2: case VT_UI2: return int32_t(int16_t(uint16_t(Bits(value))));
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT:
    case VT_I8: case VT_UI8: return int32_t(uint32_t(uint64_t(Bits(value))));
    case VT_R4: case VT_R8: return TruncatedInt32(value.RealValue());
    case VT_I1: return int32_t(uint8_t(Bits(value)));
    default: return std::nullopt;
    }
}

std::optional<double> ToReal(const Variant& value)
{
    switch (value.vt()) {
    case VT_I2: case VT_UI2: return double(int16_t(uint16_t(Bits(value))));
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: return double(int32_t(uint32_t(Bits(value))));
    case VT_R4: case VT_R8: return value.RealValue();
    case VT_I1: return double(uint8_t(Bits(value)));
    case VT_I8: case VT_UI8: return double(Bits(value));
    default: return std::nullopt;
    }
}

std::optional<bool> ToBool(const Variant& value)
{
    switch (value.vt()) {
    case VT_I2: case VT_I4: case VT_BOOL: case VT_I1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8:
    case VT_INT: case VT_UINT:
        return (uint64_t(Bits(value)) & 0xFF) != 0;
    case VT_R4: case VT_R8: {
        double v = value.RealValue();
        if (!std::isfinite(v)) return std::nullopt;
        // The low byte of the truncated value, without forming an integer
        // that might not hold it.
        return std::fmod(std::trunc(v), 256.0) != 0.0;
    }
    default:
        return std::nullopt;
    }
}

std::u16string ToText(const Variant& value)
{
    auto ascii = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
    switch (value.vt()) {
    case VT_EMPTY: case VT_NULL: return u"null";
    case VT_I2: return ascii(std::to_string(int16_t(Bits(value))));
    case VT_I4: case VT_INT: return ascii(std::to_string(int32_t(Bits(value))));
    case VT_I1: case VT_UI1: return ascii(std::to_string(uint8_t(Bits(value))));
    case VT_UI2: return ascii(std::to_string(uint16_t(Bits(value))));
    case VT_UI4: case VT_UINT: return ascii(std::to_string(uint32_t(Bits(value))));
    case VT_I8: case VT_UI8: return ascii(std::to_string(Bits(value)));
    case VT_R4: case VT_R8: return Cp1251::ToUtf16(FloatToText(value.RealValue()));
    case VT_DATE: return Cp1251::ToUtf16(DateTimeText(value.RealValue()));
    case VT_BSTR: return value.StringValue();
    case VT_BOOL: return value.BoolValue() ? u"true" : u"false";
    default: return u"[object]";
    }
}

namespace {

struct TDateTimeParts {
    int64_t Year = 0;
    int Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// The first and last days the automation date type covers: 1 January 100
// and 31 December 9999.
constexpr double FirstDay = -657434.0;
constexpr double LastDay = 2958465.0;

// Days since 1 January 1970 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, TDateTimeParts& parts)
{
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    parts.Day = int(doy - (153 * mp + 2) / 5 + 1);
    parts.Month = int(mp < 10 ? mp + 3 : mp - 9);
    parts.Year = yoe + era * 400 + (parts.Month <= 2 ? 1 : 0);
}

TDateTimeParts Split(double days)
{
    // The integer part counts days (negative before 30 December 1899); the
    // fraction, whatever the sign, is the time of day.
    double whole = std::trunc(days);
    auto ms = int64_t(std::llround(std::fabs(days - whole) * 86400000.0));
    auto day = int64_t(whole);
    if (ms >= 86400000) {
        ms -= 86400000;
        day += days < 0 ? -1 : 1;
    }
    TDateTimeParts parts;
    CivilFromDays(day - 25569, parts);
    parts.Hour = int(ms / 3600000);
    parts.Minute = int(ms / 60000 % 60);
    parts.Second = int(ms / 1000 % 60);
    parts.Millisecond = int(ms % 1000);
    return parts;
}

std::string Padded(int64_t value, size_t width)
{
    std::string text = std::to_string(value);
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word)
{
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(uint8_t(text[at + i])) != word[i]) return false;
    return true;
}

// Formats with the pattern letters of the format settings: d dd m mm yy yyyy
// h hh n nn s ss z zzz ampm, text in quotes kept as it is; "m" right after
// an hour means minutes.
std::string FormatParts(std::string_view pattern, const TDateTimeParts& parts)
{
    bool twelveHours = false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (StartsWithNoCase(pattern, i, "ampm")) twelveHours = true;
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < pattern.size();) {
        char c = char(std::tolower(uint8_t(pattern[i])));
        size_t run = 1;
        while (i + run < pattern.size() && std::tolower(uint8_t(pattern[i + run])) == c) ++run;
        if (c == '"' || c == '\'') {
            size_t end = pattern.find(pattern[i], i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (StartsWithNoCase(pattern, i, "ampm")) {
            out += parts.Hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        int hour12 = parts.Hour % 12 == 0 ? 12 : parts.Hour % 12;
        switch (c) {
        case 'd': out += Padded(parts.Day, run >= 2 ? 2 : 1); break;
        case 'm': out += Padded(afterHour ? parts.Minute : parts.Month, run >= 2 ? 2 : 1); break;
        case 'y': out += run >= 3 ? Padded(parts.Year, 4) : Padded(parts.Year % 100, 2); break;
        case 'h': out += Padded(twelveHours ? hour12 : parts.Hour, run >= 2 ? 2 : 1); break;
        case 'n': out += Padded(parts.Minute, run >= 2 ? 2 : 1); break;
        case 's': out += Padded(parts.Second, run >= 2 ? 2 : 1); break;
        case 'z': out += Padded(parts.Millisecond, run >= 3 ? 3 : 1); break;
        default: out.append(pattern.substr(i, run)); break;
        }
        if (std::isalpha(uint8_t(c))) afterHour = c == 'h';
        i += run;
    }
    return out;
}

}  // namespace

std::string DateTimeText(double days)
{
    // Outside the range the date type covers there is no calendar date to
    // show; the number itself is the honest text.
    if (!(days >= FirstDay && days < LastDay + 1.0)) return FloatToText(days);
    const FormatSettings& settings = FormatSettings::Current();
    TDateTimeParts parts = Split(days);
    return FormatParts(settings.ShortDateFormat, parts) + " " + FormatParts(settings.LongTimeFormat, parts);
}

}  // namespace kartolo
