#pragma once
// The arithmetic of the map drawing: map quantities to pixels at a scale in
// percent, every conversion of the drawing code in this one place.
//
// The drawing was defined on extended-precision arithmetic: d × v × 0.01
// with 0.01 the double nearest to it, the product rounded to the 64-bit
// mantissa of the extended format, then truncated.  That double 0.01 lies a
// little above 1/100, so a product that is a whole number of pixels comes
// out a hair above it.  Plain doubles round that hair away, and the pixel
// moves wherever an integer is subtracted before the truncation (a result
// that is negative truncates the other way) or the result is compared with
// an exact threshold.  On x86-64 `long double` is the extended format.
//
// Converting an extended value to an integer is slow on x86-64 (it goes
// through the x87 unit), and this runs for every vertex of a paint.  The
// double result differs from the extended one by a few units in its last
// place, so it decides the pixel whenever it lies clearly between two
// integers; only a result next to an integer is formed again in extended
// precision.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/SafeMath.h"

namespace kartolo {

static_assert(sizeof(long double) > sizeof(double), "the drawing arithmetic needs the extended format");

namespace render_math {

using Extended = long double;

// The double 0.01, widened without change.
inline constexpr Extended Hundredth = Extended(0.01);

// Values this far from an integer (relative to 1) are decided in double.
inline constexpr double Ambiguous = 1e-6;
// Beyond this magnitude the double's error could reach Ambiguous.
inline constexpr double FastLimit = 1e9;

inline int32_t TruncExtended(Extended value)
{
    if (std::isnan(value)) return 0;
    if (value >= Extended(2147483647.0)) return INT32_MAX;
    if (value <= Extended(-2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The truncation of `fast` into `out` when `fast` lies clearly inside an
// open interval between integers; false when only the extended value can
// tell.  (The conversion truncates by itself: no rounding call on the way.)
inline bool TruncClear(double fast, int32_t& out)
{
    if (!(std::fabs(fast) < FastLimit)) return false;
    const int32_t t = static_cast<int32_t>(fast);
    const double frac = std::fabs(fast - double(t));
    out = t;
    return frac > Ambiguous && frac < 1 - Ambiguous;
}

// trunc(d × v × 0.01) for a whole scale, in integers.  d × v is then a
// whole number q × 100 + r; the extended product is (q + r/100) raised by
// the hair of 0.01 (about 2e-17 of it), which leaves the truncation at q
// when r is 0 (the hair points away from zero) and cannot carry it past
// the next integer otherwise (the fraction r/100 is 0.01 or more away).
// Every pixel of a view at a whole scale is a position like that; the
// views of a map are at whole scales, and most of their products are whole
// numbers of pixels, which the double would leave undecided.
inline bool TruncWholeScale(double d, int64_t v, int32_t& out)
{
    constexpr double Limit = 1048576.0;  // 2^20: d × v stays below 2^52
    if (!(d > -Limit && d < Limit) || v <= -(int64_t(1) << 32) || v >= (int64_t(1) << 32)) return false;
    const int64_t whole = int64_t(d);
    if (double(whole) != d) return false;
    out = int32_t(std::clamp<int64_t>(whole * v / 100, INT32_MIN, INT32_MAX));
    return true;
}

}  // namespace render_math

// d × v × 0.01 in extended precision (not truncated).
inline long double ScaledExact(double d, int64_t v)
{
    using namespace render_math;
    return Extended(d) * Extended(v) * Hundredth;
}

// trunc(d × v × 0.01 − sub): a length (sub 0), a position already taken
// relative to the origin, or a centred corner (sub the half size).
inline int32_t TruncScaled(double d, int64_t v, int64_t sub = 0)
{
    using namespace render_math;
    int32_t px = 0;
    if (sub == 0 && TruncWholeScale(d, v, px)) return px;
    if (TruncClear(d * double(v) * 0.01 - double(sub), px)) return px;
    return TruncExtended(ScaledExact(d, v) - Extended(sub));
}

// trunc(d × v × 0.01).
inline int32_t ScalePx(double d, int64_t v) { return TruncScaled(d, v); }

// A map position at scale d relative to the origin o.
inline int32_t MapToPx(double d, int32_t v, int32_t o) { return TruncScaled(d, int64_t(v) - o); }

// trunc(a + d × v × 0.01): an integer shifted by a scaled quantity.
inline int32_t TruncShifted(int64_t a, double d, int64_t v)
{
    using namespace render_math;
    int32_t px = 0;
    if (TruncClear(double(a) + d * double(v) * 0.01, px)) return px;
    return TruncExtended(Extended(a) + ScaledExact(d, v));
}

// Whether d × v × 0.01 is more than `limit` (true) and, with orEqual, or
// equal to it.
inline bool ScaledAbove(double d, int64_t v, double limit, bool orEqual = false)
{
    using namespace render_math;
    const double fast = d * double(v) * 0.01;
    if (std::fabs(fast - limit) > Ambiguous * std::max(1.0, std::fabs(limit))) return fast > limit;
    const Extended exact = ScaledExact(d, v);
    return orEqual ? exact >= Extended(limit) : exact > Extended(limit);
}

// Rounding half away from zero, clamped to the 32-bit range.
inline int32_t RoundHalfAway(double v) { return TruncToInt32(std::round(v)); }

// round(v × (d × 0.01)): a symbol extent scaled as a whole.
inline int64_t RoundScaledExtent(double d, int64_t v)
{
    using namespace render_math;
    const Extended r = std::round(Extended(v) * (Extended(d) * Hundredth));
    return std::isnan(r) ? 0 : int64_t(std::clamp(r, Extended(-4.0e18), Extended(4.0e18)));
}

// round(v × 100 ÷ d): a pixel position back in symbol units.
inline int32_t RoundUnscaled(int64_t v, double d)
{
    using namespace render_math;
    return render_math::TruncExtended(std::round(Extended(v) * 100 / Extended(d)));
}

// The view extent in map units: trunc(pixels × 100 ÷ d).  No 0.01 is
// involved: the division is correctly rounded in double, exact whenever the
// quotient is whole, so double gives the same truncation (and the culling,
// which asks this for every object, stays off the x87 unit).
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

// The side below which an object cannot reach 2 pixels at scale d: the
// paint's size test skips it, so an index may leave it out.
inline int64_t MinVisibleSide(double d)
{
    if (!(d > 0)) return 0;
    const double side = std::floor(200.0 / d);
    return side >= 9.0e18 ? INT64_MAX : int64_t(side);
}

}  // namespace kartolo
