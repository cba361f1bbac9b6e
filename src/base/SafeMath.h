#pragma once
// Conversions from floating point to the 32-bit integers the model stores.
// The original arithmetic truncated towards zero; values beyond the 32-bit
// range (only damaged files produce them) are clamped instead of being
// undefined, and NaN becomes 0.

#include <cmath>
#include <cstdint>

namespace kartolo {

inline int32_t TruncToInt32(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

inline int32_t ClampToInt32(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

}  // namespace kartolo
