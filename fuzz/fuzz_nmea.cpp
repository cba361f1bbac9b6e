// The NMEA reader takes whatever bytes a serial port, gpsd or a log file gives it.
#include <cstddef>
#include <cstdint>

#include "viewer/core/NmeaReader.h"

namespace {

class NullSink : public kartolo::TNmeaSink {
public:
    void LogLine(const std::string&) override {}
    void Dropped(const std::string&, kartolo::TNmeaDrop) override {}
    void Fix(const kartolo::TGPSFix&) override {}
    void Record(const kartolo::TGPSFix&) override {}
    void Satellite(int, const kartolo::TSatellite&) override {}
    void SatellitesChanged(const kartolo::TSatelliteTable& table) override
    {
        // Rows count from 1, so a table of 3 is asked for rows 1, 2 and 3, and an empty one for
        // none.
        for (int row = 1; row <= table.RowCount(); ++row) table.Row(row);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared before the reader that refers to it, so it is destroyed after it. Both are new for
    // each input, so no half-read sentence carries over into the next.
    NullSink sink;
    kartolo::TNmeaReader reader(sink);
    reader.SetThresholds({20, 5, 15});
    reader.SetRecording(true);
    for (size_t i = 0; i < size; ++i) reader.Feed(data[i]);
    return 0;
}
