#pragma once
// The RMC sentence: position, speed and course.

#include <string_view>

namespace kartolo {

// A position report; speed in km/h, course in degrees.  Valid is false when
// speed or course held something that is not a number (it is then 0).
struct TGPSFix {
    float Latitude = 0;
    float Longitude = 0;
    float Speed = 0;
    float Course = 0;
    bool Valid = false;
};

enum class TRmcResult {
    Fix,          // the fix was read (valid or not)
    NoFix,        // the status is not "A"
    BadPosition,  // the coordinates do not read
};

// `line` is an RMC sentence of any talker without its "$" and checksum.
// Receivers at rest leave course (and often speed) empty: an empty field
// reads as 0 and keeps the fix valid.
TRmcResult ReadRmc(std::string_view line, TGPSFix& fix);

}  // namespace kartolo
