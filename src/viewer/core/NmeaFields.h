#pragma once
// The pieces of an NMEA sentence: its fields, its checksum, its kind across
// talkers, and the numbers and coordinates in it.  Numbers are read with a
// point as the decimal separator whatever the user's locale, because that is
// what every receiver sends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartolo {

// The fields between commas; the sentence name is field 0.
std::vector<std::string_view> SplitNmeaFields(std::string_view line);

enum class TNmeaChecksum {
    None,      // no "*": read as it stands
    Good,
    Mismatch,  // the "*hh" does not match the characters, or is not two hex digits
};
// The XOR of every character before the last "*" against the two hex digits after it.
TNmeaChecksum CheckNmeaChecksum(std::string_view line);
// The line without its "*hh" (unchanged without a "*").
std::string_view NmeaWithoutChecksum(std::string_view line);

// Whether the line is the sentence `type` ("RMC", "GSV") of any talker: two
// capital letters (not a maker's "P..."), then the type, then a comma or the end.  Receivers of
// several constellations send "GNRMC", "GLGSV", "GAGSV" and so on.
bool IsNmeaSentence(std::string_view line, std::string_view type);
// The two talker letters of a line that IsNmeaSentence accepted.
inline std::string_view NmeaTalker(std::string_view line) { return line.substr(0, 2); }

// A decimal number with a point; empty or anything else is none.
std::optional<double> ReadNmeaNumber(std::string_view field);
// Digits only (NMEA integers carry no sign); none otherwise.
std::optional<int32_t> ReadNmeaInteger(std::string_view field);

// ddmm.mmmm or dddmm.mmmm with its hemisphere letter, in degrees with north
// and west negative; none when the text does not read.
std::optional<float> ReadNmeaCoordinate(std::string_view field, std::string_view hemisphere);

}  // namespace kartolo
