#pragma once
// The GSV sentence: the satellites in view, four to a message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartolo {

// One satellite as the grid and the sky view show it: its number, its signal
// text (UTF-8, "35 дб") and its point in the 100 x 100 sky picture.
struct TSatellite {
    std::string Number;
    std::string Signal;
    int32_t X = 0;
    int32_t Y = 0;
};

struct TGsvMessage {
    // The talker and, from receivers of NMEA 4.10 on, the signal id: each
    // names a group of its own, so one constellation's group does not wipe
    // another's.
    std::string Group;
    // Message 1 restarts the group's rows.
    bool First = false;
    // Satellites in view, none when the field is not an integer.
    std::optional<int32_t> InView;
    std::vector<TSatellite> Satellites;
};

// `line` is a GSV sentence of any talker without its "$" (the checksum, when
// there is one, still on it).  The fields are read in the NMEA order:
// messages in the group, message number, satellites in view.
TGsvMessage ReadGsv(std::string_view line);

// The sky picture's point of a satellite at this elevation and azimuth
// (degrees): the centre (50, 50) for the zenith, 45 pixels out for the horizon.
void SkyPosition(int32_t elevation, int32_t azimuth, int32_t& x, int32_t& y);

}  // namespace kartolo
