#pragma once
// The receiver log of the GPS form: it never holds more than 51 lines, so a
// receiver that talks for hours does not fill the memory.

#include <string>
#include <vector>

namespace kartolo {

class TNmeaLog {
public:
    static constexpr size_t MaxLines = 50;

    // Returns true when the log was emptied before the line went in.
    bool Add(std::string line);
    void Clear() { m_lines.clear(); }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

}  // namespace kartolo
