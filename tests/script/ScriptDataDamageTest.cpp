#include <gtest/gtest.h>

#include "ScriptFixtures.h"

namespace kartolo::test {
namespace {

// The sample without the 1 KB glyph keeps the sweeps below short.
std::vector<uint8_t> SmallSection()
{
    TMapScriptData data;
    FillSample(data);
    data.Menus()->Item(0)->Item(0)->Item(0)->SetGlyph(std::nullopt);
    return Written(data);
}

void PatchLength(std::vector<uint8_t>& bytes, size_t at, uint32_t length)
{
    for (int i = 0; i < 4; ++i) bytes[at + 4 + i] = uint8_t(length >> (8 * i));
}

uint32_t StoredLength(const std::vector<uint8_t>& bytes)
{
    return uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
}

TEST(ScriptDataDamage, TruncatedSectionNeverReadsPastItsBytes)
{
    const auto full = SmallSection();
    for (size_t cut = 0; cut < full.size(); ++cut) {
        // Cut as it stands: the header promises more than there is.
        std::vector<uint8_t> prefix(full.begin(), full.begin() + cut);
        TMapScriptData data;
        data.Forms()->Add("Kept", MapFormText);
        EXPECT_EQ(ReadFrom(data, prefix), 0u) << cut;
        EXPECT_EQ(data.Forms()->Count(), 1) << cut;

        // Cut with the outer length made to fit: the damage lies inside.
        if (cut < 8) continue;
        PatchLength(prefix, 0, uint32_t(cut - 8));
        EXPECT_EQ(ReadFrom(data, prefix), cut) << cut;
        EXPECT_LE(data.Functions().Count(), 2) << cut;
    }
}

TEST(ScriptDataDamage, EveryDamagedByteIsSurvived)
{
    const auto full = SmallSection();
    for (size_t at = 0; at < full.size(); ++at) {
        for (uint8_t value : {uint8_t(0xFF), uint8_t(0x7F), uint8_t(full[at] ^ 0x01)}) {
            auto damaged = full;
            damaged[at] = value;
            TMapScriptData data;
            const size_t end = 8 + size_t(StoredLength(damaged));
            EXPECT_EQ(ReadFrom(data, damaged), end <= damaged.size() ? end : 0) << at;
        }
    }
}

// Builds a section whose menus chunk holds `menuCount` and then one menu,
// followed by a functions chunk with one function.
std::vector<uint8_t> SectionWithMenuCount(int32_t menuCount, bool breakTheMenu = false)
{
    ByteWriter out;
    WriteChunk(out, ScriptTag::ScriptData, [&] {
        WriteChunk(out, ScriptTag::Menus, [&] {
            out.WriteI32(menuCount);
            WriteChunk(out, ScriptTag::Menu, [&] {
                out.WriteCountedText("A");
                out.WriteI32(breakTheMenu ? 1000 : 0);
            });
        });
        WriteChunk(out, ScriptTag::Functions, [&] {
            WriteInts(out, {0, 1});
            WriteChunk(out, ScriptTag::Function, [&] { WriteInts(out, {0, 0, 0}); });
        });
    });
    return out.TakeBytes();
}

TEST(ScriptDataDamage, CountTheBytesCannotHoldIsRefused)
{
    struct Case {
        int32_t count;
        int menus;
        int functions;
    };
    // The 17 bytes after the count hold at most two chunk headers: a count of
    // two passes the check and fails at the missing second menu (appended
    // first), a count of three is refused before anything is appended.
    const Case cases[] = {{1, 1, 1}, {0, 0, 1}, {-3, 0, 1}, {2, 2, 0}, {3, 0, 0}, {0x7FFFFFFF, 0, 0}};
    for (const Case& c : cases) {
        const auto bytes = SectionWithMenuCount(c.count);
        TMapScriptData data;
        EXPECT_EQ(ReadFrom(data, bytes), bytes.size()) << c.count;
        EXPECT_EQ(data.Menus()->Count(), c.menus) << c.count;
        EXPECT_EQ(data.Functions().Count(), c.functions) << c.count;
    }
}

TEST(ScriptDataDamage, FailedElementStaysAppendedAndEndsTheReading)
{
    const auto bytes = SectionWithMenuCount(1, true);
    TMapScriptData data;
    EXPECT_EQ(ReadFrom(data, bytes), bytes.size());
    ASSERT_EQ(data.Menus()->Count(), 1);
    EXPECT_EQ(data.Menus()->Item(0)->Name(), "A");
    EXPECT_EQ(data.Menus()->Item(0)->Count(), 0);
    EXPECT_EQ(data.Functions().Count(), 0);
}

TEST(ScriptDataDamage, ElementOfAnotherTagIsSkippedWhole)
{
    ByteWriter out;
    WriteChunk(out, ScriptTag::Menus, [&] {
        out.WriteI32(2);
        WriteChunk(out, 0x12345678, [&] { WriteInts(out, {-1, -1, -1}); });
        WriteChunk(out, ScriptTag::Menu, [&] {
            out.WriteCountedText("B");
            out.WriteI32(0);
        });
    });
    const auto bytes = out.TakeBytes();
    ByteReader in(bytes.data(), bytes.size());
    TMapMenus menus;
    ASSERT_EQ(menus.Read(in, 0), bytes.size());
    ASSERT_EQ(menus.Count(), 2);
    EXPECT_EQ(menus.Item(0)->Name(), "New menu");
    EXPECT_EQ(menus.Item(1)->Name(), "B");
}

int Depth(const TMapMenuItem* item)
{
    int depth = 1;
    while (item->Count() > 0) {
        item = item->Item(0);
        ++depth;
    }
    return depth;
}

// A chain of items nested deeper than any menu is read to the depth limit;
// everything after it in the section is still read.
TEST(ScriptDataDamage, DeepItemTreeIsCutAtTheDepthLimit)
{
    TMapScriptData deep;
    deep.Menus()->Add("Deep");
    TMapMenuItem* item = deep.Menus()->Item(0)->Insert(0, "1", "", "", "");
    for (int level = 2; level <= MaxMenuDepth + 10; ++level) item = item->Insert(0, std::to_string(level), "", "", "");
    deep.Functions().Add("After");
    const auto bytes = Written(deep);

    TMapScriptData data;
    ASSERT_EQ(ReadFrom(data, bytes), bytes.size());
    EXPECT_EQ(Depth(data.Menus()->Item(0)->Item(0)), MaxMenuDepth);
    EXPECT_EQ(data.Functions().IndexOf("After"), 0);
}

}  // namespace
}  // namespace kartolo::test
