/*
 * Turns receiver bytes into sink calls. Feed passes each byte to the assembler, and a completed
 * line goes through ReadLine, which tests the checksum before it looks at the sentence type. RMC
 * and GSV lines then update the last fix or the satellite table before the sink hears of them.
 * That state carries over from line to line until Reset.
 */
#include "viewer/core/NmeaReader.h"

#include "viewer/core/NmeaFields.h"
#include "viewer/core/NmeaGsv.h"

namespace kartolo {

const char* NmeaDropName(TNmeaDrop reason)
{
    switch (reason) {
    case TNmeaDrop::Checksum: return "checksum";
    case TNmeaDrop::Overlong: return "overlong";
    case TNmeaDrop::NoFix: return "no fix";
    case TNmeaDrop::BadPosition: return "position";
    }
    return "";
}

std::string NmeaDropLogLine(TNmeaDrop reason, std::string_view line)
{
    if (reason == TNmeaDrop::Checksum) return "Неверная контрольная сумма, строка пропущена: " + std::string(line);
    if (reason == TNmeaDrop::Overlong) return "Слишком длинная строка пропущена";
    return std::string(line);
}

void TNmeaReader::Reset()
{
    m_assembler.Clear();
    m_recorder.Reset();
    m_satellites.Clear();
    m_lastFix = TGPSFix{};
}

TNmeaLineKind TNmeaReader::Feed(uint8_t byte)
{
    switch (m_assembler.Feed(byte)) {
    case TNmeaLineEnd::None: return TNmeaLineKind::None;
    // The text is empty because the assembler has already thrown the bytes away.
    case TNmeaLineEnd::Overlong: m_sink.Dropped(std::string(), TNmeaDrop::Overlong); return TNmeaLineKind::Other;
    case TNmeaLineEnd::Line: break;
    }
    return ReadLine(m_assembler.Text());
}

TNmeaLineKind TNmeaReader::ReadLine(const std::string& line)
{
    TNmeaLineKind kind = TNmeaLineKind::Other;
    if (CheckNmeaChecksum(line) == TNmeaChecksum::Mismatch) {
        m_sink.Dropped(line, TNmeaDrop::Checksum);
        return kind;
    }
    // The log shows the line after what it brought, as the receiver's echo.
    if (line.size() > 5 && IsNmeaSentence(line, "RMC")) {
        kind = TNmeaLineKind::Rmc;
        ReadRmcLine(NmeaWithoutChecksum(line));
    } else if (line.size() > 5 && IsNmeaSentence(line, "GSV")) {
        kind = TNmeaLineKind::Gsv;
        ReadGsvLine(line);
    }
    // An RMC line dropped for its status or position is still logged here; one with a wrong
    // checksum has returned earlier and is not.
    m_sink.LogLine(line);
    return kind;
}

void TNmeaReader::ReadRmcLine(std::string_view line)
{
    TGPSFix fix;
    switch (ReadRmc(line, fix)) {
    case TRmcResult::NoFix: m_sink.Dropped(std::string(line), TNmeaDrop::NoFix); return;
    case TRmcResult::BadPosition: m_sink.Dropped(std::string(line), TNmeaDrop::BadPosition); return;
    case TRmcResult::Fix: break;
    }
    // Only a fix that was read replaces the last one, so a NoFix line leaves the former position
    // in place.
    m_lastFix = fix;
    m_sink.Fix(fix);
    // The order matters: the recorder is asked only about valid fixes while recording is on, so no
    // other fix can affect what it compares with.
    if (fix.Valid && m_recording && m_recorder.Passes(fix)) m_sink.Record(fix);
}

void TNmeaReader::ReadGsvLine(std::string_view line)
{
    const TGsvMessage message = ReadGsv(line);
    const std::vector<int> rows = m_satellites.Add(message);
    // Relies on Add returning its rows in the order of message.Satellites, and no more of them
    // than there are satellites.
    for (size_t i = 0; i < rows.size(); ++i) m_sink.Satellite(rows[i], message.Satellites[i]);
    m_sink.SatellitesChanged(m_satellites);
}

}  // namespace kartolo
