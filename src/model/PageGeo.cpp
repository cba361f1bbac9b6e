/*
 * Converts between page coordinates and degrees and builds the parts and text of coordinate
 * labels. M stands for 180 degrees along a meridian, and M times the cosine of the latitude for
 * 180 degrees along a parallel, so latitude must be known before X or longitude. The conversions
 * read M, not Radius, so changing Radius means setting M again.
 */
#include "model/PageGeo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/SafeMath.h"

namespace kartolo {
namespace {

constexpr double Pi = 3.14159265358979323846;

// Takes one step only, so the input must lie within 270 degrees of zero; 100 becomes -80.
float IntoHalfTurn(float lat)
{
    if (lat > 90) return lat - 180;
    if (lat < -90) return lat + 180;
    return lat;
}

float IntoFullTurn(float lon)
{
    if (lon > 180) return lon - 360;
    if (lon < -180) return lon + 360;
    return lon;
}

// Wraps v into (-limit, limit] by `period`, as the original did with one step.
int32_t WrapOnce(int64_t v, int64_t limit, int64_t period)
{
    if (v > limit) v -= period;
    else if (v <= -limit) v += period;
    return ClampToInt32(v);
}

// Each part is cut, not rounded, so minutes and seconds stay below 60. The sign survives only as
// the letter: -55.75 gives 55, 45, 0 and `negative`.
TDegreeLabel MakeLabel(float value, char negative, char positive)
{
    TDegreeLabel label;
    double magnitude = std::fabs(double(value));
    label.Degrees = TruncToInt32(magnitude);
    double minutes = (magnitude - label.Degrees) * 60;
    label.Minutes = TruncToInt32(minutes);
    label.Seconds = TruncToInt32((minutes - label.Minutes) * 60);
    label.Hemisphere = value < 0 ? negative : positive;
    return label;
}

}  // namespace

std::string TDegreeLabel::Text() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%d\xB0%d'%d\" %c", Degrees, Minutes, Seconds, Hemisphere);
    return text;
}

int32_t TPageGeo::HalfCircumference(int32_t radius)
{
    // The narrowing to float is part of the result: near two billion, floats are 128 apart, so M
    // would shift without it.
    return TruncToInt32(double(float(double(radius) * Pi)));
}

TPoint TPageGeo::GeoToLinear(float lat, float lon) const
{
    double dLat = double(lat) - Lat0;
    if (dLat > 90) dLat -= 180;
    else if (dLat < -90) dLat += 180;
    double dLon = double(lon) - Lon0;
    if (dLon > 180) dLon -= 360;
    else if (dLon < -180) dLon += 360;
    TPoint p;
    p.Y = TruncToInt32(dLat * (1.0 / 180) * M);
    p.X = TruncToInt32(std::cos(double(lat) * Pi / 180) * M * (dLon * (1.0 / 180)));
    return p;
}

TGeoPoint TPageGeo::LinearToGeo(int32_t x, int32_t y) const
{
    const double m = M;
    double yy = y;
    if (yy > m / 2) yy = std::trunc(yy - m);
    else if (yy <= -m / 2) yy = std::trunc(yy + m);
    TGeoPoint g;
    g.Lat = m != 0 ? IntoHalfTurn(float(yy * 180 / m + Lat0)) : float(Lat0);
    // Half the length of this parallel, which bounds X: at 60 degrees it is half of M.
    double e = m * std::cos(double(g.Lat) * Pi / 180);
    double xx = x;
    if (xx > e) xx = std::trunc(xx - 2 * e);
    else if (xx <= -e) xx = std::trunc(xx + 2 * e);
    g.Lon = IntoFullTurn(e != 0 ? float(xx * 180 / e + Lon0) : float(180 + Lon0));
    return g;
}

TPoint TPageGeo::DmsToLinear(int32_t latDeg, int32_t latMin, double latSec, int32_t lonDeg, int32_t lonMin,
                             double lonSec) const
{
    // The sign comes from the degrees and covers the minutes and seconds: -10, 30, 0 gives -10.5.
    auto join = [](int32_t deg, int32_t min, double sec) {
        double v = std::abs(double(deg)) + min / 60.0 + sec / 3600.0;
        return float(deg < 0 ? -v : v);
    };
    return GeoToLinear(join(latDeg, latMin, latSec), join(lonDeg, lonMin, lonSec));
}

TPoint TPageGeo::WrapViewOrigin(int32_t x, int32_t y) const
{
    y = WrapOnce(y, M / 2, M);
    int32_t d = M != 0 ? TruncToInt32(std::cos(double(y) * Pi / M) * M) : 0;
    x = WrapOnce(x, d, 2 * int64_t(d));
    return {x, y};
}

float TPageGeo::LabelLatitude(int32_t y) const
{
    // Y may reach past the pole here: with Lat0 at 0, three quarters of M is 135 degrees, folded
    // to -45.
    int64_t yy = y;
    if (yy > M) yy -= 2 * int64_t(M);
    else if (yy <= -int64_t(M)) yy += 2 * int64_t(M);
    if (M == 0) return float(Lat0);
    return IntoHalfTurn(float(double(yy) * 180 / M + Lat0));
}

TDegreeLabel TPageGeo::LatitudeLabel(int32_t y) const { return MakeLabel(LabelLatitude(y), 'N', 'S'); }

TDegreeLabel TPageGeo::LongitudeLabel(int32_t x, int32_t y) const
{
    float lat = LabelLatitude(y);
    int32_t g = TruncToInt32(std::cos(double(lat) * Pi / 180) * M);
    // Doubled in 64 bits, since twice the default M overflows 32.
    int32_t xx = WrapOnce(x, g, 2 * int64_t(g));
    float lon = IntoFullTurn(g != 0 ? float(double(xx) * 180 / g + Lon0) : float(Lon0 + 180));
    return MakeLabel(lon, 'W', 'O');
}

std::string TPageGeo::MetreLabel(int32_t v) const
{
    int64_t metres = int64_t(v) * Discret / 100;
    int64_t k = metres / 1000;
    int64_t r = metres % 1000;
    if (k == 0) return std::to_string(r);
    char rest[8];
    // The quotient already carries the sign, so the remainder drops it and is padded: -12007
    // metres reads -12 007.
    std::snprintf(rest, sizeof rest, "%03d", int(r < 0 ? -r : r));
    return std::to_string(k) + " " + rest;
}

}  // namespace kartolo
