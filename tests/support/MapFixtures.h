#pragma once
// Small maps made in code.  `MakeFullDocument` fills every section the file
// format has, so round trips and damage tests see every reader at work.

#include <cstdint>
#include <string>
#include <vector>

#include "base/RefCounted.h"
#include "model/MapDocument.h"

namespace kartolo::test {

Ref<TMapDocument> MakeFullDocument();
std::vector<uint8_t> FullMapBytes(int32_t version = 4);

// Writes `bytes` to a fresh file in the test's temp folder and returns its path.
std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace kartolo::test
