#include "viewer/core/GPSRecorder.h"

#include <cmath>
#include <numbers>

namespace kartolo {
namespace {

// Metres in a degree of latitude, as the recording has always counted them.
constexpr double MetresPerDegree = 111200;
// Below walking pace the course a receiver reports is noise.
constexpr double CourseMinimumSpeed = 3;

}  // namespace

bool TGPSRecorder::Passes(const TGPSFix& fix)
{
    const double latitudeStep = m_thresholds.Position / MetresPerDegree;
    const double longitudeStep =
        m_thresholds.Position / (std::cos(fix.Latitude * std::numbers::pi / 180) * MetresPerDegree);
    const bool passes = std::fabs(double(fix.Latitude) - m_recorded.Latitude) > latitudeStep ||
                        std::fabs(double(fix.Longitude) - m_recorded.Longitude) > longitudeStep ||
                        std::fabs(double(fix.Speed) - m_recorded.Speed) > m_thresholds.Speed ||
                        (fix.Speed > CourseMinimumSpeed &&
                         std::fabs(double(fix.Course) - m_recorded.Course) > m_thresholds.Course);
    if (passes) m_recorded = fix;
    return passes;
}

}  // namespace kartolo
