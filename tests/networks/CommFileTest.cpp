// The network chunks: exact round trips, the older object forms and damaged input.

#include <gtest/gtest.h>

#include <algorithm>

#include "CommFixture.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "networks/MapCommTags.h"

namespace kartolo {
namespace {

using test::CommFixture;
using test::LinksOf;
using Links = std::vector<std::tuple<int, int, int, int>>;

// Checks the stored form of the network by writing levels to bytes, changing those bytes or
// building them by hand, and reading them back. Small helpers serialize, search and read, so a
// test can alter a tag, a length or a count at a computed offset. The cases cover exact round
// trips, older object forms, unknown chunks that leave empty or default items, and truncated or
// inflated data. They lean on one layout rule: a chunk starts with a four-byte tag and a four-byte
// length, followed by its content.
std::vector<uint8_t> Bytes(const TMapCommLevels& levels)
{
    ByteWriter out;
    levels.Write(out);
    return out.TakeBytes();
}

// The offset of the first occurrence of `tag`, or the size when there is none.
size_t FindTag(const std::vector<uint8_t>& bytes, uint32_t tag, size_t from = 0)
{
    // Bytes are combined lowest first, so 0x00090002 is looked for as 02 00 09 00. The scan knows
    // nothing of chunk boundaries and would also match inside content, so it suits data where the
    // first match is the wanted tag.
    for (size_t i = from; i + 4 <= bytes.size(); ++i)
        if ((bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t(bytes[i + 3]) << 24) == tag) return i;
    return bytes.size();
}

// The size is capped to the vector's, so leaving it out reads everything; a smaller one hides the
// tail from the reader.
size_t ReadLevels(TMapCommLevels& levels, const std::vector<uint8_t>& bytes, size_t size = SIZE_MAX)
{
    return levels.Read(ByteReader(bytes.data(), std::min(size, bytes.size())), 0);
}

// Every field away from its default, every link kind, states, a user
// parameter, a hidden and an invisible level.
void FillNetwork(CommFixture& f)
{
    const int mark = f.RectangleSymbol(0, 0, 6, 6);
    TMapComm* line = f.Line(0, {{0, 0}, {100, 0}, {100, 50}});
    line->SetReservedA(-7);
    line->SetColor(0x123456);
    line->SetWidth(9);
    line->SetCaptionColor(0x00FF00);
    // Two different bytes reveal a swapped byte order.
    line->SetCaptionNode(0x0102);
    line->SetCaptionAlign(0x09);
    line->SetCaptionSize(200);
    line->SetFillMarkIndex(mark);
    line->SetReservedB(0x7777);
    line->SetFlags(0x0F01);
    line->Params()->SetText(CommObjectParam::Caption, "Main");
    TMapCommNode* node = line->Node(1);
    node->SetFlags(0x3F);
    node->SetBinding(2, 5);
    node->SetReserved(99);
    node->SetActiveColor(0x0000FF);
    node->SetPassiveColor(0x7F000001);
    // Two snapshots with a flag change between them, so that the second differs from the first;
    // the round trip test expects node flags 0x28, 0x3F and 0x60 in it.
    line->State()->Store();
    line->Node(0)->SetFlags(0x28);
    line->State()->Store();
    // Both nodes share the line's end point, but node 0 is the anchor: placement links node 1 with
    // line node 2 and leaves node 0 out.
    TMapComm* device = f.Symbol(1, mark, {{100, 50}, {100, 50}});
    device->Params()->SetText(CommObjectParam::ObjectName, "Valve");
    // Made after the device, whose placement drops links at its new nodes.
    node->AddLink({1, 0, 1, LinkCondition});
    // No level 4 exists, yet the link must come back from the file unchanged, so reading can't
    // filter links by whether their target resolves.
    node->AddLink({4, 4, 4, LinkFeed});
    TMapComms* level = f.levels->Layer(1);
    level->SetHidden(true);
    level->SetVisible(false);
    level->Params()->SetText(CommLevelParam::LevelKey, "ROUTESINFO");
    ASSERT_TRUE(level->AddObjectParam("Pressure", ParamDecimal));
    // 100000 is the id given to the level's first user parameter. The device is older than the
    // parameter, so adding one has to reach existing objects too.
    device->Params()->SetText(100000, "2.5");
}

TEST(CommFile, RoundTripIsExact)
{
    CommFixture f;
    FillNetwork(f);
    const std::vector<uint8_t> bytes = Bytes(*f.levels);

    CommFixture g;
    // The levels refer to the mark by index, so the reading document needs its own at index 0. The
    // device's 6 by 6 box at node 0 comes from it.
    g.RectangleSymbol(0, 0, 6, 6);
    ASSERT_EQ(ReadLevels(*g.levels, bytes), bytes.size());
    EXPECT_EQ(Bytes(*g.levels), bytes);

    ASSERT_EQ(g.levels->Count(), 2);
    const TMapComm* line = g.levels->Layer(0)->CommObject(0);
    EXPECT_EQ(line->ReservedA(), -7);
    EXPECT_EQ(line->CaptionNode(), 0x0102);
    EXPECT_EQ(line->CaptionAlign(), 0x09);
    EXPECT_EQ(line->CaptionSize(), 200);
    EXPECT_EQ(line->Flags(), 0x0F01);
    EXPECT_EQ(line->Box(), (TBox{0, 0, 100, 50}));
    EXPECT_EQ(line->Params()->GetText(CommObjectParam::Caption), "Main");
    const TMapCommNode* node = line->Node(1);
    EXPECT_EQ(node->Flags(), 0x3F);
    EXPECT_EQ(node->LayerIndex(), 2);
    EXPECT_EQ(node->Reserved(), 99);
    EXPECT_EQ(node->PassiveColor(), 0x7F000001);
    EXPECT_EQ(LinksOf(node), (Links{{1, 0, 1, 1}, {4, 4, 4, 2}}));
    EXPECT_EQ(LinksOf(line->Node(2)), (Links{{1, 0, 1, 0}}));
    ASSERT_EQ(line->State()->Count(), 2);
    EXPECT_EQ(*line->State()->Item(1), (std::vector<int32_t>{-1, 0x28, 0x3F, 0x60}));
    const TMapComms* level = g.levels->Layer(1);
    EXPECT_TRUE(level->Hidden());
    EXPECT_FALSE(level->Visible());
    EXPECT_EQ(level->LevelKey(), "ROUTESINFO");
    EXPECT_EQ(level->CommObject(0)->Box(), (TBox{100, 50, 6, 6}));
    EXPECT_EQ(level->CommObject(0)->Params()->GetText(100000), "2.5");
}

// An object chunk of the first or second form: no reserved word B, no flags,
// and in the first form no FillMarkIndex.
std::vector<uint8_t> OldObject(uint32_t tag)
{
    ByteWriter out;
    {
        // The scopes end in reverse order at the closing brace, before the bytes are taken.
        ChunkScope levels(out, CommTag::Levels);
        ChunkScope level(out, CommTag::Level);
        out.WriteI32(CommLevelFlag::Visible);
        TParams().Write(out);
        TObjectParam(nullptr).Write(out);
        TParams().Write(out);
        ChunkScope object(out, tag);
        for (int32_t v : {11, 0x0000FF, 3, 0x00FF00}) out.WriteI32(v);
        // The first two bytes form the caption node, low byte first, giving 1; 2 is the alignment
        // and 20 the size.
        for (uint8_t b : {1, 0, 2, 20}) out.WriteU8(b);
        out.WriteI32(-1);
        if (tag == CommTag::ObjectV2) out.WriteI32(0);
        out.WriteI32(1);
        TMapCommNode(nullptr).Write(out);
        // The object chunk ends with an empty state list and has no parameters of its own, yet the
        // reader must supply the three reserved ones.
        ChunkScope states(out, CommTag::States);
        out.WriteI32(0);
    }
    return out.TakeBytes();
}

TEST(CommFile, OlderObjectFormsAreReadAndWrittenAsTheNewest)
{
    CommFixture f;
    f.RectangleSymbol(0, 0, 1, 1);
    // Both forms are read into the same levels, so the second read has to replace what the first
    // one left.
    for (uint32_t tag : {CommTag::ObjectV1, CommTag::ObjectV2}) {
        SCOPED_TRACE(tag);
        const std::vector<uint8_t> bytes = OldObject(tag);
        ASSERT_EQ(ReadLevels(*f.levels, bytes), bytes.size());
        const TMapComms* level = f.levels->Layer(0);
        // Reserved parameters come back when a file lacks them.
        EXPECT_EQ(level->LevelDescriptors()->Count(), 2);
        EXPECT_EQ(level->ObjectDescriptors()->Count(), 3);
        ASSERT_EQ(level->Count(), 1);
        const TMapComm* object = level->CommObject(0);
        EXPECT_EQ(object->ReservedA(), 11);
        EXPECT_EQ(object->CaptionNode(), 1);
        EXPECT_EQ(object->CaptionSize(), 20);
        EXPECT_EQ(object->FillMarkIndex(), tag == CommTag::ObjectV2 ? 0 : -1);
        EXPECT_EQ(object->ReservedB(), 0);
        EXPECT_EQ(object->Flags(), 0);
        EXPECT_EQ(object->NodesCount(), 1);
        EXPECT_EQ(object->Params()->Count(), 3);
        const std::vector<uint8_t> written = Bytes(*f.levels);
        // The writer emits the third form whichever was read: its tag is present and the old tag
        // is gone.
        EXPECT_LT(FindTag(written, CommTag::ObjectV3), written.size());
        EXPECT_EQ(FindTag(written, tag), written.size());
    }
}

TEST(CommFile, ForeignNodeAndStateChunksAreSteppedOver)
{
    CommFixture f;
    TMapComm* line = f.Line(0, {{5, 5}, {7, 7}});
    line->State()->Store();
    std::vector<uint8_t> bytes = Bytes(*f.levels);
    // Flipping the low byte makes the tag unknown while the length stays right, so the chunk can
    // still be skipped. The first match is node 0.
    bytes[FindTag(bytes, CommTag::Node)] ^= 0xFF;
    bytes[FindTag(bytes, CommTag::States)] ^= 0xFF;
    ASSERT_EQ(ReadLevels(*f.levels, bytes), bytes.size());
    const TMapComm* read = f.levels->Layer(0)->CommObject(0);
    ASSERT_EQ(read->NodesCount(), 2);
    // Node 0 keeps its place with default values. Leaving it out would move node 1 to index 0, and
    // links that name nodes by index would go astray.
    EXPECT_EQ(read->Node(0)->X(), 0);
    EXPECT_EQ(read->Node(0)->Flags(), 0x60);
    EXPECT_EQ(read->Node(1)->X(), 7);
    EXPECT_EQ(read->State()->Count(), 0);
    EXPECT_EQ(read->Params()->Count(), 3);
}

TEST(CommFile, ForeignLevelAndObjectChunksLeaveEmptyOnes)
{
    ByteWriter out;
    {
        ChunkScope levels(out, CommTag::Levels);
        { ChunkScope foreign(out, 0x00090002); out.WriteI32(1); }
        ChunkScope level(out, CommTag::Level);
        out.WriteI32(0);
        TParams().Write(out);
        TObjectParam(nullptr).Write(out);
        TParams().Write(out);
        { ChunkScope foreign(out, 0x00080009); out.WriteI32(1); }
    }
    const std::vector<uint8_t> bytes = out.TakeBytes();
    CommFixture f;
    ASSERT_EQ(ReadLevels(*f.levels, bytes), bytes.size());
    ASSERT_EQ(f.levels->Count(), 2);
    EXPECT_EQ(f.levels->Layer(0)->Count(), 0);
    // Level 0 stands for the foreign chunk and keeps the default visibility; level 1 was written
    // with flags 0, so it is invisible.
    EXPECT_TRUE(f.levels->Layer(0)->Visible());
    EXPECT_FALSE(f.levels->Layer(1)->Visible());
    ASSERT_EQ(f.levels->Layer(1)->Count(), 1);
    EXPECT_EQ(f.levels->Layer(1)->CommObject(0)->NodesCount(), 0);
}

TEST(CommFile, EveryTruncationReadsSafely)
{
    CommFixture f;
    FillNetwork(f);
    const std::vector<uint8_t> bytes = Bytes(*f.levels);
    CommFixture g;
    for (size_t size = 0; size < bytes.size(); ++size) {
        // The outer chunk no longer fits: nothing is read.
        ASSERT_EQ(ReadLevels(*g.levels, bytes, size), 0u) << size;
        // The outer chunk claims only what is left: the nested readers stop at its end.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::max<size_t>(size, 8));
        // At least eight bytes were kept, so the tag and length are present even for sizes below
        // 8. For size 20 the length becomes 12, stored as 0C 00 00 00 in bytes 4 to 7.
        const uint32_t length = uint32_t(cut.size() - 8);
        for (int i = 0; i < 4; ++i) cut[4 + i] = uint8_t(length >> (8 * i));
        ASSERT_EQ(ReadLevels(*g.levels, cut), cut.size()) << size;
    }
}

// A count field replaced by a huge value must not allocate or read past the chunk.
TEST(CommFile, HugeCountsAreRefused)
{
    CommFixture f;
    TMapComm* line = f.Line(0, {{1, 1}, {2, 2}});
    line->Node(0)->AddLink({0, 0, 1, 0});
    line->State()->Store();
    const std::vector<uint8_t> bytes = Bytes(*f.levels);
    struct Case {
        const char* name;
        size_t offset;  // of the count field
    };
    // The 8 skips the tag and length; the rest is the distance to the count within the content.
    // The link case hits node 0, the one given a link by hand.
    const Case cases[] = {
        {"node count", FindTag(bytes, CommTag::ObjectV3) + 8 + 40},
        {"link count", FindTag(bytes, CommTag::Node) + 8 + 32},
        {"state count", FindTag(bytes, CommTag::States) + 8},
    };
    for (const Case& c : cases) {
        // As signed 32-bit numbers these are the largest positive value, -1, and a modest count
        // that still exceeds what the chunk holds.
        for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 1000u}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(count));
            std::vector<uint8_t> damaged = bytes;
            for (int i = 0; i < 4; ++i) damaged[c.offset + i] = uint8_t(count >> (8 * i));
            CommFixture g;
            // The outer length is intact, so the whole chunk counts as consumed even though a
            // nested count is wrong.
            ASSERT_EQ(ReadLevels(*g.levels, damaged), damaged.size());
            ASSERT_EQ(g.levels->Count(), 1);
            const TMapComm* read = g.levels->Layer(0)->CommObject(0);
            // The true counts serve as upper limits: a reader may keep what fits or give up on the
            // list, but may not invent items.
            EXPECT_LE(read->NodesCount(), 2);
            if (read->NodesCount() > 0) {
                EXPECT_LE(read->Node(0)->LinksCount(), 1);
            }
            EXPECT_LE(read->State()->Count(), 1);
        }
    }
}

}  // namespace
}  // namespace kartolo
