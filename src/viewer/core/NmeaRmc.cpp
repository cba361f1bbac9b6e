/*
 * Picks status, position and motion out of a split RMC sentence: a bad status or position refuses
 * it, while bad motion only clears Valid.
 */
#include "viewer/core/NmeaRmc.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "viewer/core/NmeaFields.h"

namespace kartolo {
namespace {

// An empty field is 0; characters that are not a number make the fix invalid.
double ReadMotion(std::string_view field, bool& valid)
{
    if (field.empty()) return 0;
    const std::optional<double> value = ReadNmeaNumber(field);
    if (!value) {
        valid = false;
        return 0;
    }
    return *value;
}

}  // namespace

TRmcResult ReadRmc(std::string_view line, TGPSFix& fix)
{
    std::vector<std::string_view> fields = SplitNmeaFields(line);
    // Makes every index below valid for a short line; a missing status is then empty and gives
    // NoFix.
    fields.resize(std::max<size_t>(fields.size(), 10));
    if (fields[2] != "A") return TRmcResult::NoFix;
    const std::optional<float> latitude = ReadNmeaCoordinate(fields[3], fields[4]);
    const std::optional<float> longitude = ReadNmeaCoordinate(fields[5], fields[6]);
    if (!latitude || !longitude) return TRmcResult::BadPosition;
    fix = TGPSFix{};
    fix.Latitude = *latitude;
    fix.Longitude = *longitude;
    // Set before the motion fields are read, because ReadMotion can only clear it.
    fix.Valid = true;
    // Knots to km/h: 5.4 / 0.54 gives 10.
    fix.Speed = float(ReadMotion(fields[7], fix.Valid) / 0.54);
    fix.Course = float(ReadMotion(fields[8], fix.Valid));
    return TRmcResult::Fix;
}

}  // namespace kartolo
