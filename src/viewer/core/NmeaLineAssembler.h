#pragma once
// Assembles NMEA lines from the bytes of a receiver: "$" starts a line,
// carriage return or line feed ends it, every other byte is part of it.  A
// sentence is at most 82 characters; a line that outgrows the cap is noise
// (a wrong baud rate, a binary protocol) and is dropped whole rather than
// kept growing.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kartolo {

enum class TNmeaLineEnd {
    None,      // the byte did not end a line
    Line,      // Text() holds a completed line (without its "$")
    Overlong,  // a line longer than the cap ended; its bytes were dropped
};

class TNmeaLineAssembler {
public:
    static constexpr size_t MaxLineLength = 1024;

    // Feeds one byte; after Line, Text() holds the line until the next byte.
    TNmeaLineEnd Feed(uint8_t byte);
    const std::string& Text() const { return m_completed; }
    void Clear();

private:
    std::string m_line;
    std::string m_completed;
    bool m_overflowed = false;
};

}  // namespace kartolo
