/*
 * Turns numbers into text and back without depending on the C locale: the decimal separator is a
 * parameter or comes from FormatSettings::Current(). FormatGeneral builds its result from the
 * digits and exponent of a printf rendering, while the parsers check the text character by
 * character and return nullopt if something is left over. ParsePlatformInt handles only
 * hexadecimal itself and passes other text to ParseInt32.
 */
#include "base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/FormatSettings.h"

namespace kartolo {
namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Example with 15 digits and a comma: 1234.5 is first printed as 1.23450000000000e+03, giving
// mantissa 12345 and exponent 3, so four digits stand before the separator: "1234,5".
std::string FormatGeneral(double value, int digits, char decimalSeparator)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Negative zero also compares equal to 0 and so loses its sign here.
    if (value == 0) return "0";

    // Round to `digits` significant digits first; the exponent comes from the
    // rounded value (9.99999999999999999 becomes 10).
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    std::string_view text(buffer);
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t e = text.find('e');
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string mantissa;
    // Keeping only digits drops the point as well, whichever character the C locale uses for it.
    for (char c : text.substr(0, e))
        if (IsDigit(c)) mantissa += c;
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= digits || exponent < -5) {
        out += mantissa[0];
        if (mantissa.size() > 1) {
            out += decimalSeparator;
            out += mantissa.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += decimalSeparator;
        // 0.00123 has exponent -3 and mantissa 123, so two zeros follow the separator.
        out.append(size_t(-exponent - 1), '0');
        out += mantissa;
        return out;
    }
    size_t whole = size_t(exponent) + 1;
    // A whole number: zeros stripped from the mantissa are put back, so 1200 (mantissa 12, four
    // whole digits) gets two.
    if (mantissa.size() <= whole) {
        out += mantissa;
        out.append(whole - mantissa.size(), '0');
    } else {
        out += mantissa.substr(0, whole);
        out += decimalSeparator;
        out += mantissa.substr(whole);
    }
    return out;
}

std::string FloatToText(double value) { return FormatGeneral(value, 15, FormatSettings::Current().DecimalSeparator); }

// Copies the accepted characters into normal with '.' as the separator, the only one from_chars
// knows. Digits may be missing on one side of the separator, as in ",5" or "5,", but not on both.
std::optional<double> ParseDecimal(std::string_view text, char decimalSeparator)
{
    text = Trim(text);
    std::string normal;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    size_t digitsSeen = 0;
    while (i < text.size() && IsDigit(text[i])) normal += text[i++], ++digitsSeen;
    if (i < text.size() && text[i] == decimalSeparator) {
        normal += '.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) normal += text[i++], ++digitsSeen;
    }
    if (digitsSeen == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) normal += text[i++], ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    const char* first = normal.c_str();
    // from_chars takes a leading minus but no plus.
    if (*first == '+') ++first;
    double value = 0;
    auto [end, error] = std::from_chars(first, normal.c_str() + normal.size(), value);
    // A value outside the range of double, such as 1e999, fails here.
    if (error != std::errc() || end != normal.c_str() + normal.size()) return std::nullopt;
    return value;
}

std::optional<double> TextToFloat(std::string_view text)
{
    return ParseDecimal(text, FormatSettings::Current().DecimalSeparator);
}

std::optional<int32_t> ParseInt32(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Stops long before value can overflow 64 bits. One above INT32_MAX must pass, because
        // -2147483648 is valid; the same digits without the minus are refused below.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ParsePlatformInt(std::string_view text)
{
    std::string_view t = Trim(text);
    bool negative = false;
    std::string_view body = t;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    size_t prefix = 0;
    // A prefix with nothing after it does not count, so "$" alone goes to ParseInt32 and fails
    // there.
    if (body.size() > 1 && body[0] == '$') prefix = 1;
    else if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) prefix = 2;
    if (prefix == 0) return ParseInt32(t);
    body.remove_prefix(prefix);
    // Leading zeros count too: nine digits fail even for a small value.
    if (body.size() > 8) return std::nullopt;
    uint32_t value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value, 16);
    if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
    // Negation wraps modulo 2^32: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace kartolo
