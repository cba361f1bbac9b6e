#pragma once
// Whole-file reads and crash-safe writes (temp file in the same folder, then
// rename over the target), so a failed write never leaves half a file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartolo {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kartolo
