#pragma once
// Parameter values as script values, by the type of the value: integers and
// colours as 32-bit integers, decimals as doubles, strings as strings and
// pictures as script bitmaps (TZCMABitmap) made from the stored BMP bytes.
// The property editor reads and writes values this way.

#include <cstdint>

#include "base/Automation.h"
#include "model/ObjectParam.h"

namespace kartolo {

// Null for a missing value and for an empty picture; a picture gives a new
// bitmap object whose one reference belongs to the caller.
Variant GetParamValue(const TObjectParam& params, int32_t id);

// Numbers: null stores 0, anything else the converted value, and a value
// that does not convert changes nothing (decimals are stored in single
// precision).  Strings take only a string.  Pictures take only a script
// bitmap: its BMP bytes replace the stored picture, and an empty bitmap
// stores an empty picture.  Anything else is ignored.
void SetParamValue(TObjectParam& params, int32_t id, const Variant& value);

}  // namespace kartolo
