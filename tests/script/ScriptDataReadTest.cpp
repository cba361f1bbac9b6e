/*
 * Checks how script data is read from its stored chunks and written back. Some tests start from
 * the filled sample and send it through Written and ReadFrom; others build chunks by hand with
 * ByteWriter, to reach layouts the sample does not show. A read is expected to return the end of
 * the chunk it consumed, which is why results are compared with the size of the buffer. Where the
 * stored form matters, the data is also written again and compared byte for byte.
 */
#include <gtest/gtest.h>

#include "ScriptFixtures.h"

namespace kartolo::test {
namespace {

// Equal bytes alone would not reveal a field that the writer leaves out, since it would be missing
// both times. The fields are therefore checked one by one as well.
TEST(ScriptData, RoundTripIsByteExactAndKeepsEveryField)
{
    TMapScriptData sample;
    FillSample(sample);
    const auto bytes = Written(sample);

    TMapScriptData read;
    ASSERT_EQ(ReadFrom(read, bytes), bytes.size());
    EXPECT_EQ(Written(read), bytes);

    const TMapMenu* main = read.Menus()->Find("Main");
    // The ASSERT forms stop the test before a null pointer, a missing element or an absent glyph
    // is used further down.
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->Count(), 2);
    const TMapMenuItem* file = main->Item(0);
    EXPECT_EQ(file->Caption(), Cp1251::FromUtf8("&Файл"));
    EXPECT_EQ(file->Word(), 7);
    ASSERT_EQ(file->Count(), 2);
    const TMapMenuItem* open = file->Find("open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->ShortCut(), "Ctrl+O");
    EXPECT_EQ(open->Function(), "OpenMap");
    ASSERT_TRUE(open->Glyph());
    EXPECT_EQ(*open->Glyph(), CountingGlyph());
    // The glyph belongs to the child only, so the parent must come back without one.
    EXPECT_FALSE(file->Glyph());
    EXPECT_EQ(main->Item(1)->Name(), "help");
    EXPECT_EQ(read.Menus()->Item(1)->Name(), "Tools_2");

    const TMapFunctions& functions = read.Functions();
    EXPECT_EQ(functions.ListWord(), 0x12345678);
    ASSERT_EQ(functions.Count(), 2);
    EXPECT_EQ(functions.Item(0)->Text2(), "second");
    EXPECT_FALSE(functions.Item(0)->Scrambled());
    // Compared with the sample's own text: scrambling concerns the stored bytes, and Code() gives
    // the readable text on both sides.
    EXPECT_EQ(functions.Item(1)->Code(), sample.Functions().Item(1)->Code());
    EXPECT_TRUE(functions.Item(1)->Scrambled());

    ASSERT_EQ(read.Forms()->Count(), 2);
    const TMapForm* info = read.Forms()->Item(0);
    EXPECT_EQ(info->Type(), MapFormDescribed);
    EXPECT_EQ((std::vector<int32_t>{info->Left(), info->Top(), info->Width(), info->Height()}),
              (std::vector<int32_t>{-5, 12, 300, 200}));
    EXPECT_EQ(info->Caption(), Cp1251::FromUtf8("Сведения"));
    EXPECT_EQ(info->Code(), "Label1: Label\n");
    EXPECT_TRUE(info->Scrambled());
    const TMapForm* plain = read.Forms()->Item(1);
    EXPECT_EQ((std::vector<int32_t>{plain->Left(), plain->Top(), plain->Width(), plain->Height()}),
              (std::vector<int32_t>{0, 0, 100, 100}));
}

// Writes the sample under the tag that carries no forms, then reads it over an object that already
// has one.
TEST(ScriptData, TagWithoutFormsEmptiesTheFormList)
{
    TMapScriptData sample;
    FillSample(sample);
    const auto bytes = Written(sample, false);
    // The low byte of the tag comes first in the file, so this byte is enough to show that the
    // variant without forms was written.
    ASSERT_EQ(bytes[0], 0x01);  // 0x80060001, little-endian

    TMapScriptData read;
    // Without a form already present, an empty list after reading would prove nothing.
    read.Forms()->Add("Stale", MapFormText);
    ASSERT_EQ(ReadFrom(read, bytes), bytes.size());
    EXPECT_EQ(read.Menus()->Count(), 2);
    EXPECT_EQ(read.Functions().Count(), 2);
    EXPECT_EQ(read.Forms()->Count(), 0);
}

// The unknown chunk has an 8-byte header and three 4-byte integers, so the read must return 20,
// and the lists filled beforehand must keep their counts.
TEST(ScriptData, OtherTagIsSteppedOverAndChangesNothing)
{
    ByteWriter out;
    WriteChunk(out, 0x80090001, [&] { WriteInts(out, {1, 2, 3}); });
    const auto bytes = out.TakeBytes();

    TMapScriptData data;
    FillSample(data);
    EXPECT_EQ(ReadFrom(data, bytes), bytes.size());
    EXPECT_EQ(data.Menus()->Count(), 2);
    EXPECT_EQ(data.Forms()->Count(), 2);
}

// An item without the glyph flag: the child count follows the flags byte.
// Its child has a glyph, stored column by column.
TEST(ScriptData, GlyphFlagDecidesWhetherColoursFollow)
{
    std::vector<uint32_t> stored(256);
    // The 256 values all differ, so a colour that lands in the wrong place cannot go unnoticed.
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = uint32_t(i * 7 + 3);

    ByteWriter out;
    WriteChunk(out, ScriptTag::Menu, [&] {
        out.WriteCountedText("M");
        out.WriteI32(1);
        WriteChunk(out, ScriptTag::MenuItem, [&] {
            out.WriteI32(-1);
            for (const char* text : {"Caption", "", "Fn", "root"}) out.WriteCountedText(text);
            out.WriteU8(0xFE);  // bit 0 clear: the other bits mean nothing
            // This is the child count. If the flags byte were tested as a whole instead of by bit
            // 0, these bytes would be taken for the start of the colours.
            out.WriteI32(1);
            WriteChunk(out, ScriptTag::MenuItem, [&] {
                // The five zeros are the item's word and four empty texts, each stored as a length
                // of 0 with no bytes after it.
                WriteInts(out, {0, 0, 0, 0, 0});
                out.WriteU8(1);
                // The flag of 1 promises 256 colours of four bytes, 1024 bytes in all, before the
                // child count.
                for (uint32_t colour : stored) out.WriteU32(colour);
                out.WriteI32(0);
            });
        });
    });
    const auto bytes = out.TakeBytes();
    ByteReader in(bytes.data(), bytes.size());

    TMapMenu menu;
    ASSERT_EQ(menu.Read(in, 0), bytes.size());
    ASSERT_EQ(menu.Count(), 1);
    const TMapMenuItem* root = menu.Item(0);
    EXPECT_EQ(root->Word(), -1);
    EXPECT_EQ(root->Function(), "Fn");
    EXPECT_FALSE(root->Glyph());
    ASSERT_EQ(root->Count(), 1);
    const auto& glyph = root->Item(0)->Glyph();
    ASSERT_TRUE(glyph);
    const int x = 1, y = 0;  // the 17th colour stored is the top pixel of the second column
    // With 16 pixels to a side the index is 1 * 16 + 0 = 16, and stored[16] is 16 * 7 + 3 = 115. A
    // glyph turned row by row would give stored[1], which is 10.
    EXPECT_EQ((*glyph)[x * MapGlyphSide + y], stored[16]);
}

// One stored code with the tag it lies under and the text it must read as.
struct CodeCase {
    uint32_t tag;
    std::vector<uint8_t> stored;
    std::string code;
};

TEST(ScriptData, ScrambledCodeIsStoredShiftedByPosition)
{
    // Each byte is stored with its position added. 0x61, 0x63, 0x65 less 0, 1, 2 gives 0x61, 0x62,
    // 0x63, or "abc". The sum wraps at a byte: 0xFF at position 1 is stored as 0x00. The last row
    // has the same bytes under the plain tag, where nothing is subtracted.
    const CodeCase cases[] = {
        {ScriptTag::FunctionScrambled, {0x61, 0x63, 0x65}, "abc"},
        {ScriptTag::FunctionScrambled, {0xFF, 0x00}, "\xFF\xFF"},
        {ScriptTag::Function, {0x61, 0x63, 0x65}, "ace"},
    };
    for (const CodeCase& c : cases) {
        ByteWriter out;
        WriteChunk(out, c.tag, [&] {
            out.WriteCountedText("f");
            out.WriteCountedText("");
            // Length and bytes are written separately, so the case's raw bytes go in exactly as
            // listed.
            out.WriteI32(int32_t(c.stored.size()));
            out.WriteBytes(c.stored.data(), c.stored.size());
        });
        const auto bytes = out.TakeBytes();
        ByteReader in(bytes.data(), bytes.size());
        TMapFunction function;
        ASSERT_EQ(function.Read(in, 0), bytes.size());
        EXPECT_EQ(function.Code(), c.code) << std::hex << c.tag;

        // Writing back must restore the tag as well as the bytes, so the function has to remember
        // whether it was scrambled.
        ByteWriter again;
        function.Write(again);
        EXPECT_EQ(again.Bytes(), bytes) << std::hex << c.tag;
    }

    // Forms follow the same rule with their own tag.
    TMapForm form("F", MapFormHtml);
    form.SetCode("abc");
    form.SetScrambled(true);
    ByteWriter out;
    form.Write(out);
    const auto& bytes = out.Bytes();
    // The code is the last field of a form, so its three stored bytes end the chunk: "abc" with 0,
    // 1 and 2 added.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<uint8_t>{0x61, 0x63, 0x65}));
    ByteReader in(bytes.data(), bytes.size());
    TMapForm read;
    ASSERT_EQ(read.Read(in, 0), bytes.size());
    EXPECT_EQ(read.Code(), "abc");
    EXPECT_EQ(read.Type(), MapFormHtml);
}

// Stored lists whose records share a name read whole, in file order.
TEST(ScriptData, DuplicateNamesInTheFileAreKept)
{
    ByteWriter out;
    WriteChunk(out, ScriptTag::ScriptDataWithForms, [&] {
        WriteChunk(out, ScriptTag::Menus, [&] { out.WriteI32(0); });
        WriteChunk(out, ScriptTag::Functions, [&] {
            // The first integer is the list's own word, the second the number of functions that
            // follow.
            WriteInts(out, {0, 2});
            for (const char* code : {"one", "two"})
                WriteChunk(out, ScriptTag::Function, [&] {
                    out.WriteCountedText("f");
                    out.WriteCountedText("");
                    // The differing codes tell the two functions apart, as their names are the
                    // same.
                    out.WriteCountedText(code);
                });
        });
        WriteChunk(out, ScriptTag::Forms, [&] {
            out.WriteI32(2);
            for (int i = 0; i < 2; ++i)
                WriteChunk(out, ScriptTag::Form, [&] { WriteInts(out, {0, 0, 0, 10, 10, 0, 0, 0}); });
        });
    });
    const auto bytes = out.TakeBytes();

    TMapScriptData data;
    ASSERT_EQ(ReadFrom(data, bytes), bytes.size());
    ASSERT_EQ(data.Functions().Count(), 2);
    // A lookup by name stops at the first match in file order, so the second record is reachable
    // by index only.
    EXPECT_EQ(data.Functions().Find("f")->Code(), "one");
    // Add refuses a name already in the list and returns -1; reading applies no such rule, or the
    // second record would be lost.
    EXPECT_EQ(data.Functions().Add("f"), -1);
    EXPECT_EQ(data.Forms()->Count(), 2);
    EXPECT_EQ(data.Forms()->IndexOf(""), 0);
    // Shows that the duplicates are neither dropped, renamed nor reordered on the way back to the
    // file.
    EXPECT_EQ(Written(data), bytes);
}

}  // namespace
}  // namespace kartolo::test
