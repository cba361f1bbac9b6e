#pragma once
// Reads a receiver's byte stream: assembles the lines, checks their
// checksums, reads RMC and GSV of every talker, keeps the satellites grid and
// decides which fixes go into the route being laid.  What it finds goes to a
// sink: the GPS form's worker, which hands it to the window, or zcmtool.

#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/core/GPSRecorder.h"
#include "viewer/core/NmeaLineAssembler.h"
#include "viewer/core/NmeaRmc.h"
#include "viewer/core/SatelliteTable.h"

namespace kartolo {

enum class TNmeaDrop {
    Checksum,     // the "*hh" does not match: the data is corrupted
    Overlong,     // longer than any sentence: noise
    NoFix,        // an RMC whose status is not "A"
    BadPosition,  // an RMC whose coordinates do not read
};

// The short name zcmtool prints, and the form's log line for the drops it logs.
const char* NmeaDropName(TNmeaDrop reason);
std::string NmeaDropLogLine(TNmeaDrop reason, std::string_view line);

class TNmeaSink {
public:
    virtual ~TNmeaSink() = default;
    // Every line (without its "$") as the log shows it.
    virtual void LogLine(const std::string& line) = 0;
    virtual void Dropped(const std::string& line, TNmeaDrop reason) = 0;
    // Every RMC fix that was read, valid or not.
    virtual void Fix(const TGPSFix& fix) = 0;
    virtual void Record(const TGPSFix& fix) = 0;
    // A satellite went into this grid row; then, once per sentence, the table.
    virtual void Satellite(int row, const TSatellite& satellite) = 0;
    virtual void SatellitesChanged(const TSatelliteTable& table) = 0;
};

enum class TNmeaLineKind { None, Rmc, Gsv, Other };

class TNmeaReader {
public:
    explicit TNmeaReader(TNmeaSink& sink) : m_sink(sink) {}

    void SetThresholds(const TRecordThresholds& thresholds) { m_recorder.SetThresholds(thresholds); }
    // Without recording no fix is handed over as a record.
    void SetRecording(bool recording) { m_recording = recording; }
    // A new polling run: nothing recorded yet, no satellites, no half line.
    void Reset();

    // One byte from the receiver; says which kind of line it ended, if any.
    TNmeaLineKind Feed(uint8_t byte);
    // A completed line without its "$".
    TNmeaLineKind ReadLine(const std::string& line);

    const TSatelliteTable& Satellites() const { return m_satellites; }
    const TGPSFix& LastFix() const { return m_lastFix; }

private:
    void ReadRmcLine(std::string_view line);
    void ReadGsvLine(std::string_view line);

    TNmeaSink& m_sink;
    TNmeaLineAssembler m_assembler;
    TGPSRecorder m_recorder;
    TSatelliteTable m_satellites;
    TGPSFix m_lastFix;
    bool m_recording = false;
};

}  // namespace kartolo
