#pragma once
// The text forms of property values in a form description, and the rules
// by which script values that are not strings become numbers and flags.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Automation.h"
#include "formlang/core/FormClasses.h"

namespace kartolo {

// Exactly "false" is false; every other text, "False" and "" included, is true.
bool FlagFromText(std::string_view text);
// Leading whitespace, an optional sign, then digits up to the first other
// character; no digits give 0.  Values past the 32-bit range saturate.
int32_t DecimalPrefix(std::string_view text);
// One of the seven names, letter case ignored.
std::optional<TDesignAlign> AlignFromText(std::string_view text);
std::string_view AlignName(TDesignAlign align);
// A number or boolean from 0 to 6.
std::optional<TDesignAlign> AlignFromNumber(int32_t number);

// A script value that is not a string taken as a 32-bit integer: numbers by
// the integer conversion, booleans as -1 and 0, empty and null as 0.
// Objects, references and arrays are no numbers.
std::optional<int32_t> NumberOfValue(const Variant& value);
// True when the number's low 16 bits are not all zero.
std::optional<bool> FlagOfValue(const Variant& value);
// The number's low 16 bits read as a signed value.
std::optional<int32_t> Low16OfValue(const Variant& value);

// Whether the name may name a component: a letter or "_", then letters,
// digits and "_" (Latin letters only).  The empty name is allowed.
bool IsComponentName(std::string_view name);

}  // namespace kartolo
