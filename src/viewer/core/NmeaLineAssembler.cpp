/*
 * A state machine fed one byte at a time: bytes gather in m_line, and a line end swaps them into
 * m_completed, which lasts only until the next Feed.
 */
#include "viewer/core/NmeaLineAssembler.h"

namespace kartolo {

TNmeaLineEnd TNmeaLineAssembler::Feed(uint8_t byte)
{
    m_completed.clear();
    if (byte == '$') {
        m_line.clear();
        m_overflowed = false;
        return TNmeaLineEnd::None;
    }
    if (byte == '\r' || byte == '\n') {
        const bool overflowed = m_overflowed;
        m_overflowed = false;
        // After a carriage return m_line is empty, so the line feed behind it gives None and the
        // pair yields one Line.
        m_completed.swap(m_line);
        m_line.clear();
        if (overflowed) {
            m_completed.clear();
            return TNmeaLineEnd::Overlong;
        }
        return m_completed.empty() ? TNmeaLineEnd::None : TNmeaLineEnd::Line;
    }
    if (m_overflowed) return TNmeaLineEnd::None;
    // With 1024 bytes held the next one trips the flag, and the rest is ignored until a line end
    // or a "$".
    if (m_line.size() >= MaxLineLength) {
        m_overflowed = true;
        m_line.clear();
        return TNmeaLineEnd::None;
    }
    m_line.push_back(char(byte));
    return TNmeaLineEnd::None;
}

void TNmeaLineAssembler::Clear()
{
    m_line.clear();
    m_completed.clear();
    m_overflowed = false;
}

}  // namespace kartolo
