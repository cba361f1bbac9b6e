/*
 * Replays a recorded NMEA log and prints what the reader makes of it, one JSON object a line. Nmea
 * reads the whole file, then feeds it byte by byte to TNmeaReader, which reports through
 * JsonLinesSink. The sink wraps each event it prints in an object with a single key that tells its
 * kind, and writes it at once through Print.
 */
#include <ostream>

#include "Commands.h"
#include "JsonDump.h"
#include "base/FileIO.h"
#include "viewer/core/NmeaReader.h"

namespace kartolo::zcmtool {
namespace {

using nlohmann::ordered_json;

// The float fields go through json::Float because the JSON tree stores doubles: 0.1f put in
// directly would print as 0.10000000149011612.
ordered_json FixJson(const TGPSFix& fix)
{
    return {{"lat", json::Float(fix.Latitude)},
            {"lon", json::Float(fix.Longitude)},
            {"speed", json::Float(fix.Speed)},
            {"course", json::Float(fix.Course)},
            {"valid", fix.Valid}};
}

// One JSON object a line; the log's bytes are not always text, so what is
// not UTF-8 is replaced rather than failing the whole run.
class JsonLinesSink : public TNmeaSink {
public:
    explicit JsonLinesSink(std::ostream& out) : m_out(out) {}

    void LogLine(const std::string&) override {}
    void Dropped(const std::string& line, TNmeaDrop reason) override
    {
        Print({{"dropped", {{"line", line}, {"reason", NmeaDropName(reason)}}}});
    }
    void Fix(const TGPSFix& fix) override { Print({{"fix", FixJson(fix)}}); }
    void Record(const TGPSFix& fix) override { Print({{"record", FixJson(fix)}}); }
    void Satellite(int row, const TSatellite& satellite) override
    {
        Print({{"satellite",
                {{"row", row},
                 {"number", satellite.Number},
                 {"signal", satellite.Signal},
                 {"x", satellite.X},
                 {"y", satellite.Y}}}});
    }
    void SatellitesChanged(const TSatelliteTable&) override {}

private:
    // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped, so
    // the '\n' added here is the only one per object.
    void Print(const ordered_json& object)
    {
        m_out << object.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    }
    std::ostream& m_out;
};

}  // namespace

int Nmea(const NmeaRequest& request, std::ostream& out, std::ostream& err)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(request.logPath);
    if (!bytes) {
        err << "zcmtool: cannot read " << request.logPath << '\n';
        return 2;
    }
    // Declared before the reader, which reports to it, so that it is destroyed after it.
    JsonLinesSink sink(out);
    TNmeaReader reader(sink);
    reader.SetThresholds(request.thresholds);
    reader.SetRecording(true);
    for (uint8_t byte : *bytes) reader.Feed(byte);
    // A log cut after its last sentence still gives that sentence.
    reader.Feed('\n');
    return 0;
}

}  // namespace kartolo::zcmtool
