#pragma once
// The generator's only source of variety: a seeded SplitMix64 stream, so the
// same arguments always give the same map, GUIDs included.

#include <cstdint>
#include <string>

namespace kartolo {
class TMapDocument;
}

namespace kartolo::demo {

class TDemoRandom {
public:
    explicit TDemoRandom(uint64_t seed) : m_state(seed) {}

    uint64_t Next();
    // Uniform in [low, high], both included.
    int32_t Between(int32_t low, int32_t high);
    // True in `percent` cases out of a hundred.
    bool Chance(int32_t percent) { return Between(0, 99) < percent; }
    // A version-4 GUID in its registry text form, drawn from this stream.
    std::string GuidText();

private:
    uint64_t m_state;
};

// Gives the document, every library object and every network symbol a GUID
// from `random`, replacing the random ones a new document starts with.
void AssignGuids(TMapDocument& document, TDemoRandom& random);

}  // namespace kartolo::demo
