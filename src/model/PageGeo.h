#pragma once
// The geographic reference of a page: a sinusoidal projection around the
// reference point (Lat0, Lon0) on a sphere of `Radius` map units.  Latitudes
// grow southwards (with Y); western longitudes are negative.  Every step is
// the original's: single-precision inputs and results, double arithmetic in
// between, truncation towards zero.

#include <cstdint>
#include <string>

#include "base/Geometry.h"

namespace kartolo {

struct TGeoPoint {
    float Lat = 0;
    float Lon = 0;
};

// Degrees, minutes and seconds of one label, and the hemisphere letter.
struct TDegreeLabel {
    int32_t Degrees = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    char Hemisphere = 'S';
    // "55°45'12\" N" in Windows-1251.
    std::string Text() const;
};

class TPageGeo {
public:
    static constexpr int32_t DefaultRadius = 637103200;
    static constexpr int32_t DefaultDiscret = 100;

    // M = trunc(single(Radius × π)), clamped to the 32-bit range.
    static int32_t HalfCircumference(int32_t radius);

    int32_t Radius = DefaultRadius;
    int32_t M = HalfCircumference(DefaultRadius);
    int32_t Discret = DefaultDiscret;
    int32_t Lat0 = 0;
    int32_t Lon0 = 0;

    TPoint GeoToLinear(float lat, float lon) const;
    TGeoPoint LinearToGeo(int32_t x, int32_t y) const;
    TPoint DmsToLinear(int32_t latDeg, int32_t latMin, double latSec, int32_t lonDeg, int32_t lonMin,
                       double lonSec) const;
    // Wraps a view origin around the sphere.
    TPoint WrapViewOrigin(int32_t x, int32_t y) const;

    TDegreeLabel LatitudeLabel(int32_t y) const;
    TDegreeLabel LongitudeLabel(int32_t x, int32_t y) const;
    // "12 345" for 12345 metres, "-5" for -5.
    std::string MetreLabel(int32_t v) const;

private:
    float LabelLatitude(int32_t y) const;
};

}  // namespace kartolo
