/*
 * Draws everything from one 64-bit state that each call to Next advances, so an added, dropped or
 * reordered draw shifts all the draws after it.
 */
#include "demo/DemoRandom.h"

#include "base/Guid.h"
#include "model/MapDocument.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObjects.h"

namespace kartolo::demo {

uint64_t TDemoRandom::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int32_t TDemoRandom::Between(int32_t low, int32_t high)
{
    // Widening first keeps high - low from overflowing; 0 to 99 gives a span of 100. The span must
    // not be 0, so low may not exceed high.
    const uint64_t span = uint64_t(int64_t(high) - low) + 1;
    return int32_t(int64_t(low) + int64_t(Next() % span));
}

std::string TDemoRandom::GuidText()
{
    const uint64_t a = Next(), b = Next();
    TGuid guid;
    guid.Data1 = uint32_t(a >> 32);
    guid.Data2 = uint16_t(a >> 16);
    // The top four bits become 0100 for version 4; the variant, set below, makes Data4[0] lie
    // between 80 and BF.
    guid.Data3 = uint16_t((a & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i) guid.Data4[size_t(i)] = uint8_t(b >> (8 * i));
    guid.Data4[0] = uint8_t((guid.Data4[0] & 0x3F) | 0x80);
    return guid.ToString();
}

// Only items already present get a GUID, so the library and the network symbols must be filled
// first.
void AssignGuids(TMapDocument& document, TDemoRandom& random)
{
    document.Params()->SetText(DocumentParam::Guid, random.GuidText());
    TMapObjects& library = *document.MapMarks();
    for (int i = 0; i < library.Count(); ++i) library.Item(i)->Params()->SetText(DocumentParam::Guid, random.GuidText());
    TMapMarks& commMarks = *document.CommMarks();
    for (int i = 0; i < commMarks.Count(); ++i)
        commMarks.Item(i)->Params()->SetText(DocumentParam::Guid, random.GuidText());
}

}  // namespace kartolo::demo
