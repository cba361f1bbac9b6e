/*
 * Reads one GSV sentence into a group name, counts and satellites ready for display. ReadGsv
 * strips the checksum, splits the line, evens the fields out to whole satellites and passes each
 * four to ReadSatellite, which gets the picture point from SkyPosition. It does not verify the
 * checksum or the sentence type.
 */
#include "viewer/core/NmeaGsv.h"

#include <cmath>
#include <numbers>

#include "viewer/core/NmeaFields.h"

namespace kartolo {
namespace {

constexpr size_t FirstSatelliteField = 4;
constexpr size_t FieldsPerSatellite = 4;

TSatellite ReadSatellite(std::string_view number, std::string_view elevation, std::string_view azimuth,
                         std::string_view signal)
{
    TSatellite satellite;
    satellite.Number = std::string(number);
    satellite.Signal = std::string(signal.empty() ? std::string_view("0") : signal) + " дб";
    const std::optional<int32_t> el = ReadNmeaInteger(elevation), az = ReadNmeaInteger(azimuth);
    // If either angle is missing both become 0, which puts the satellite at (50, 5), the top of
    // the horizon circle.
    SkyPosition(el && az ? *el : 0, el && az ? *az : 0, satellite.X, satellite.Y);
    return satellite;
}

}  // namespace

void SkyPosition(int32_t elevation, int32_t azimuth, int32_t& x, int32_t& y)
{
    constexpr double radian = std::numbers::pi / 180;
    // The radius is truncated before the point is computed: elevation 60 gives 22.5, so 22, and
    // with azimuth 90 the point is (72, 50).
    const double r = std::trunc(std::cos(elevation * radian) * 45);
    x = int32_t(std::trunc(50 + std::sin(azimuth * radian) * r));
    y = int32_t(std::trunc(50 - std::cos(azimuth * radian) * r));
}

TGsvMessage ReadGsv(std::string_view line)
{
    const bool hasChecksum = line.find('*') != std::string_view::npos;
    std::vector<std::string_view> fields = SplitNmeaFields(NmeaWithoutChecksum(line));
    TGsvMessage message;
    message.Group = std::string(NmeaTalker(line));
    message.First = fields.size() > 2 && fields[2] == "1";
    if (fields.size() > 3) message.InView = ReadNmeaInteger(fields[3]);
    size_t satelliteFields = fields.size() > FirstSatelliteField ? fields.size() - FirstSatelliteField : 0;
    // NMEA 4.10 ends the sentence with the signal id after the last whole satellite.
    if (satelliteFields % FieldsPerSatellite == 1) {
        // The id must be taken before the resize below, which drops it from the fields.
        message.Group += fields.back();
        --satelliteFields;
    }
    // Rounds up to whole satellites, filling a cut one with empty fields: 6 satellite fields
    // become 8, so fields[i + 3] below always exists. A line shorter than the header grows to 4
    // fields and gives no satellites.
    fields.resize(FirstSatelliteField + (satelliteFields + FieldsPerSatellite - 1) / FieldsPerSatellite * FieldsPerSatellite);
    for (size_t i = FirstSatelliteField; i < fields.size(); i += FieldsPerSatellite) {
        const bool last = i + FieldsPerSatellite == fields.size();
        // The last signal is read from before the "*"; a sentence cut before
        // its checksum may have lost digits of it, so it counts as none.
        const std::string_view signal = last && !hasChecksum ? std::string_view() : fields[i + 3];
        message.Satellites.push_back(ReadSatellite(fields[i], fields[i + 1], fields[i + 2], signal));
    }
    return message;
}

}  // namespace kartolo
