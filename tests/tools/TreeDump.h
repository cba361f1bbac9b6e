#pragma once
// The whole dump built as one nlohmann tree and dumped at once: slow and
// obvious, it is what the streamed dump must read as, byte for byte.

#include <nlohmann/json.hpp>

namespace kartolo {

class TMapDocument;

namespace test {

nlohmann::ordered_json TreeDump(const TMapDocument& document);

}  // namespace test
}  // namespace kartolo
