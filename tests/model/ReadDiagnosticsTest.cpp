#include <gtest/gtest.h>

#include <vector>

#include "base/ByteReader.h"
#include "base/Chunk.h"
#include "model/MapDocument.h"
#include "support/CapturedMessages.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

struct Section {
    size_t start;
    uint32_t tag;
    uint32_t length;
};

// The chunks that follow the 12-byte file header, in file order.
std::vector<Section> TopLevelChunks(const std::vector<uint8_t>& bytes)
{
    std::vector<Section> sections;
    ByteReader in(bytes.data(), bytes.size());
    size_t pos = 12;
    while (auto h = ReadChunkHeader(in, pos)) {
        sections.push_back({h->start, h->tag, h->length});
        pos = h->End();
    }
    return sections;
}

TEST(ReadDiagnostics, AWholeMapIsNotDamaged)
{
    for (int32_t version : {2, 3, 4}) {
        const std::vector<uint8_t> bytes = test::FullMapBytes(version);
        TMapDocument doc;
        ASSERT_NE(doc.Read(ByteReader(bytes.data(), bytes.size()), 0), 0u) << version;
        EXPECT_FALSE(doc.Diagnostics().Damaged()) << version << ": " << doc.Diagnostics().Text();
        EXPECT_EQ(doc.Diagnostics().Text(), "");
    }
}

// Cut inside the header and inside the payload of every top-level chunk:
// the map still opens with result 0, and the first problem names the chunk
// that was cut and where it starts.
TEST(ReadDiagnostics, ACutMapNamesTheChunkWhereReadingStopped)
{
    const std::vector<uint8_t> whole = test::FullMapBytes(4);
    const std::vector<Section> sections = TopLevelChunks(whole);
    ASSERT_GE(sections.size(), 7u);  // every kind of section is in the fixture
    for (const Section& s : sections) {
        std::vector<size_t> cuts = {s.start + 5};
        if (s.length > 1) cuts.push_back(s.start + 8 + s.length / 2);
        for (size_t cut : cuts) {
            std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(cut));
            test::CapturedMessages messages;
            TMapDocument doc;
            EXPECT_EQ(doc.Open(test::WriteTempFile("cut.zcm", bytes)), 0) << cut;
            EXPECT_TRUE(messages.texts.empty());  // the file messages stay as they are
            const TReadDiagnostics& d = doc.Diagnostics();
            ASSERT_TRUE(d.Damaged()) << "cut at " << cut;
            EXPECT_EQ(d.First().Offset, s.start) << "cut at " << cut;
            const bool headerWhole = cut >= s.start + 8;
            EXPECT_EQ(d.First().Tag, headerWhole ? s.tag : 0u) << "cut at " << cut;
            EXPECT_NE(d.Text().find(std::to_string(s.start)), std::string::npos) << d.Text();
        }
    }
}

TEST(ReadDiagnostics, AChunkLongerThanItsParentIsNotedInsideIt)
{
    std::vector<uint8_t> bytes = test::FullMapBytes(4);
    const std::vector<Section> sections = TopLevelChunks(bytes);
    // The pages chunk holds the page chunk right after its own header; make
    // the inner one claim more than the outer holds.
    const Section pages = sections[5];
    const size_t inner = pages.start + 8;
    const uint32_t tooLong = pages.length;
    for (int i = 0; i < 4; ++i) bytes[inner + 4 + size_t(i)] = uint8_t(tooLong >> (8 * i));
    TMapDocument doc;
    doc.Read(ByteReader(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(doc.Result(), 0);
    ASSERT_TRUE(doc.Diagnostics().Damaged());
    EXPECT_EQ(doc.Diagnostics().First().Offset, inner);

    // A new read starts from a clean record.
    const std::vector<uint8_t> whole = test::FullMapBytes(4);
    doc.Read(ByteReader(whole.data(), whole.size()), 0);
    EXPECT_FALSE(doc.Diagnostics().Damaged());
}

}  // namespace
}  // namespace kartolo
