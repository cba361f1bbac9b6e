#pragma once
// Number <-> text conversions with the exact rules the model uses for
// parameter values and captions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartolo {

// General format: fixed notation when the value is at least 0.00001 and has
// at most `digits` digits before the point, otherwise scientific ("1E20",
// "1,5E-7"); at most `digits` significant digits, trailing zeros removed.
std::string FormatGeneral(double value, int digits, char decimalSeparator);
// With the process-wide decimal separator and 15 digits.
std::string FloatToText(double value);

// Optional sign, digits, the separator and more digits, an optional exponent;
// surrounding blanks are allowed.  Anything else does not parse.
std::optional<double> ParseDecimal(std::string_view text, char decimalSeparator);
std::optional<double> TextToFloat(std::string_view text);

// A decimal 32-bit integer with an optional sign; out of range does not parse.
std::optional<int32_t> ParseInt32(std::string_view text);
// As the platform's integer conversion: decimal, or hexadecimal after "$",
// "0x" or "0X" (hexadecimal may fill all 32 bits, giving negative values).
std::optional<int32_t> ParsePlatformInt(std::string_view text);

}  // namespace kartolo
