/*
 * Appends lines to a log that empties itself: with 51 held, the next one starts it afresh.
 */
#include "viewer/core/NmeaLog.h"

namespace kartolo {

bool TNmeaLog::Add(std::string line)
{
    const bool cleared = m_lines.size() > MaxLines;
    if (cleared) m_lines.clear();
    m_lines.push_back(std::move(line));
    return cleared;
}

}  // namespace kartolo
