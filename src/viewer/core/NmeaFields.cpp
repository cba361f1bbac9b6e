/*
 * Takes NMEA sentences apart for the readers of particular sentence types. The checksum functions
 * look for the last "*", and the line is expected without its leading "$" and line end. The field
 * readers return none for text they cannot read, so a caller can tell a missing value from a zero.
 */
#include "viewer/core/NmeaFields.h"

#include <cstdint>

#include "base/NumberText.h"

namespace kartolo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::vector<std::string_view> SplitNmeaFields(std::string_view line)
{
    // The fields are views into the caller's line, which must outlive them. Empty fields keep
    // their place: "a,,b" gives three, and an empty line gives one empty field.
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

TNmeaChecksum CheckNmeaChecksum(std::string_view line)
{
    const size_t star = line.rfind('*');
    if (star == std::string_view::npos) return TNmeaChecksum::None;
    const std::string_view digits = line.substr(star + 1);
    // A line end left after the digits also makes the length wrong and so gives Mismatch.
    if (digits.size() != 2) return TNmeaChecksum::Mismatch;
    const int high = HexDigit(digits[0]), low = HexDigit(digits[1]);
    if (high < 0 || low < 0) return TNmeaChecksum::Mismatch;
    uint8_t sum = 0;
    for (char c : line.substr(0, star)) sum ^= uint8_t(c);
    // For "A*41" the sum is 0x41 and the digits give 4 × 16 + 1 = 65, the same number, so the
    // result is Good.
    return sum == uint8_t(high * 16 + low) ? TNmeaChecksum::Good : TNmeaChecksum::Mismatch;
}

std::string_view NmeaWithoutChecksum(std::string_view line)
{
    const size_t star = line.rfind('*');
    return star == std::string_view::npos ? line : line.substr(0, star);
}

bool IsNmeaSentence(std::string_view line, std::string_view type)
{
    // Must come first: the indexing and substr below rely on this length.
    if (line.size() < 2 + type.size()) return false;
    if (!IsCapital(line[0]) || !IsCapital(line[1])) return false;
    // "P" starts a maker's own sentence ("PGRMC"), whatever follows.
    if (line[0] == 'P') return false;
    if (line.substr(2, type.size()) != type) return false;
    const size_t next = 2 + type.size();
    // The type has to end here, so "GPRMCX" is not taken for RMC.
    return next == line.size() || line[next] == ',' || line[next] == '*';
}

std::optional<double> ReadNmeaNumber(std::string_view field)
{
    if (field.empty()) return std::nullopt;
    return ParseDecimal(field, '.');
}

std::optional<int32_t> ReadNmeaInteger(std::string_view field)
{
    if (field.empty()) return std::nullopt;
    // Tested before parsing so that a sign or a blank gives none.
    for (char c : field)
        if (!IsDigit(c)) return std::nullopt;
    return ParseInt32(field);
}

std::optional<float> ReadNmeaCoordinate(std::string_view field, std::string_view hemisphere)
{
    const size_t point = field.find('.');
    // The two digits before the point are the minutes and what stands before them the degrees,
    // which lets one reader serve both two-digit and three-digit degrees.
    if (point == std::string_view::npos || point < 2) return std::nullopt;
    const std::optional<int32_t> degrees = ReadNmeaInteger(field.substr(0, point - 2));
    const std::optional<int32_t> minutes = ReadNmeaInteger(field.substr(point - 2, 2));
    std::string fraction(field.substr(point + 1));
    if (fraction.empty()) return std::nullopt;
    // Ten-thousandths of a minute, whatever precision the receiver gives.
    if (fraction.size() < 4) fraction.append(4 - fraction.size(), '0');
    // Extra digits are cut off, not rounded: "12345" becomes "1234", and a short "5" has become
    // "5000".
    fraction.resize(4);
    const std::optional<int32_t> tenThousandths = ReadNmeaInteger(fraction);
    if (!degrees || !minutes || !tenThousandths) return std::nullopt;
    // The factor is 1 / 600000, a ten-thousandth of a minute in degrees. "5545.1234" gives 55 + 45
    // / 60 + 1234 / 600000, about 55.75206, and with "N" the result is negative.
    double value = *degrees + *minutes / 60.0 + *tenThousandths * 1.6666666666666667e-6;
    if (hemisphere == "N" || hemisphere == "W") value = -value;
    return float(value);
}

}  // namespace kartolo
