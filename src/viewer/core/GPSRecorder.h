#pragma once
// When a fix goes into the route being laid: when position, speed or course
// moved past its threshold since the last recorded fix.

#include "viewer/core/NmeaRmc.h"

namespace kartolo {

struct TRecordThresholds {
    float Position = 0;  // metres, for latitude and for longitude
    float Speed = 0;     // km/h
    float Course = 0;    // degrees
};

class TGPSRecorder {
public:
    void SetThresholds(const TRecordThresholds& thresholds) { m_thresholds = thresholds; }
    // A polling run starts from 0, 0: its first fix is recorded unless it
    // lies within the threshold of that point.
    void Reset() { m_recorded = TGPSFix{}; }

    // Whether the fix passes a threshold; when it does it becomes the last
    // recorded fix.
    bool Passes(const TGPSFix& fix);
    const TGPSFix& Recorded() const { return m_recorded; }

private:
    TRecordThresholds m_thresholds;
    TGPSFix m_recorded;
};

}  // namespace kartolo
