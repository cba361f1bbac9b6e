#pragma once
// The arithmetic of the map drawing: map quantities to pixels at a scale in
// percent.  The original formed d × v × 0.01 in extended precision and
// truncated; double keeps every product of a float scale and a 32-bit value
// exact enough that the truncation falls on the same pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/SafeMath.h"

namespace kartolo {

// trunc(d × v × 0.01): a length, or a position already taken relative to the origin.
inline int32_t ScalePx(double d, double v) { return TruncToInt32(d * v * 0.01); }

// A map position at scale d relative to the origin o.
inline int32_t MapToPx(double d, int32_t v, int32_t o) { return ScalePx(d, double(v) - double(o)); }

// Rounding half away from zero, clamped to the 32-bit range.
inline int32_t RoundHalfAway(double v) { return TruncToInt32(std::round(v)); }

// The view extent in map units: trunc(pixels × 100 ÷ d).
// A zero scale gives an unbounded extent (and objects then fail the size
// test); the result is clamped to ±2^62, far beyond any map, so that adding
// an origin to it cannot overflow.
inline int64_t ViewUnits(int32_t pixels, double d)
{
    constexpr double Limit = 4611686018427387904.0;  // 2^62
    const double units = std::trunc(double(pixels) * 100.0 / d);
    if (std::isnan(units)) return 0;
    return int64_t(std::clamp(units, -Limit, Limit));
}

}  // namespace kartolo
