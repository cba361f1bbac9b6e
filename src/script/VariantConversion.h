#pragma once
// The four conversions every script member applies to its arguments: to a
// 32-bit integer, to a real, to a boolean and to text.  The first three
// either give a value or do not convert; what a member does then is the
// member's business (as a rule it fails with DISP_E_TYPEMISMATCH).  Values
// with the by-reference or array flag never convert, and a string never
// converts to a number.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Automation.h"

namespace kartolo {

std::optional<int32_t> ToInt32(const Variant& value);
std::optional<double> ToReal(const Variant& value);
std::optional<bool> ToBool(const Variant& value);
// Always a text; numbers and dates in the user's format settings.
std::u16string ToText(const Variant& value);

// The date and time of an automation date (days since 30 December 1899) in
// the user's short date and long time formats, separated by a blank.
std::string DateTimeText(double days);

}  // namespace kartolo
