#pragma once
// Writes a whole map file.  The viewer never writes maps; the tests, the demo
// generator and zcmtool do, so every section is written in the layout the
// reader reads, with 0 in the word at offset 8.

#include <cstdint>
#include <string>
#include <vector>

namespace kartolo {

class TMapDocument;

// Versions 2, 3 and 4: 3 adds the script data, 4 the skipped chunk before it
// (written back as read, or as an empty 0x00150001 chunk).
std::vector<uint8_t> WriteMapFile(const TMapDocument& document, int32_t version);
bool SaveMapFile(const TMapDocument& document, int32_t version, const std::string& path);

}  // namespace kartolo
