/*
 * Checks the descriptor list TParams and the value list TObjectParam, which takes the type and
 * name of each value from the descriptors it was built on. Descriptors come either from Add, which
 * sorts and refuses repeats, or from Read, which takes a file's list as it stands. A value list is
 * then filled by LineUp, which gives defaults for what is missing, or by Read, which keeps only
 * ids that have a descriptor. Several tests write their chunks by hand, so that they can hold
 * records the writers would not produce.
 */
#include <gtest/gtest.h>

#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "base/FormatSettings.h"
#include "model/ObjectParam.h"
#include "model/Params.h"

namespace kartolo {
namespace {

// Ids run from 1 to 5 without gaps, one for each known type, so a test can pick a type by its id:
// 2 is the decimal and 5 the picture. An id's position is the id less one.
Ref<TParams> MakeDescriptors()
{
    auto params = MakeRef<TParams>();
    params->Add(1, "Int", "", ParamInteger);
    params->Add(2, "Dec", "", ParamDecimal);
    params->Add(3, "Str", "", ParamString);
    params->Add(4, "Col", "", ParamColor);
    params->Add(5, "Pic", "", ParamPicture);
    return params;
}

// Add returns the position the descriptor took. Id 3 enters an empty list at 0, id 1 goes before
// it at 0, and id 2 goes between them at 1. A repeated id gives -1 and leaves the first descriptor
// unchanged, so position 1 is still named "b".
TEST(ParamsTest, AddKeepsIdOrderAndRefusesDuplicates)
{
    TParams params;
    EXPECT_EQ(params.Add(3, "c", "", ParamString), 0);
    EXPECT_EQ(params.Add(1, "a", "", ParamString), 0);
    EXPECT_EQ(params.Add(2, "b", "", ParamString), 1);
    EXPECT_EQ(params.Add(2, "again", "", ParamInteger), -1);
    ASSERT_EQ(params.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(params.Item(i)->Id(), i + 1);
    EXPECT_EQ(params.Item(1)->Name(), "b");
    EXPECT_EQ(params.Item(3), nullptr);
    EXPECT_EQ(params.IndexOfName("c"), 2);
    // Names are compared with regard to case.
    EXPECT_EQ(params.IndexOfName("C"), -1);
}

TEST(ParamsTest, FindByIdTriesThePositionFirst)
{
    TParams params;
    params.Add(0, "zero", "", ParamString);
    params.Add(1, "one", "", ParamString);
    params.Add(2, "two", "", ParamString);
    params.Add(1000000, "GUID", "", ParamString);
    params.Add(1000001, "DocType", "", ParamString);
    // Id 2 stands at position 2, so the first try finds it. Id 1000000 stands at position 3, so it
    // takes a search, and id 7 is neither a position nor present.
    EXPECT_EQ(params.FindById(2)->Name(), "two");
    EXPECT_EQ(params.FindById(1000000)->Name(), "GUID");
    EXPECT_EQ(params.FindById(7), nullptr);
}

TEST(ParamsTest, DescriptorListRoundTripsFlagAndAuxText)
{
    // Descriptors read from a file keep the file's order and their flag and auxiliary text.
    ByteWriter out;
    {
        ChunkScope list(out, ParamTag::DescriptorList);
        // Id 9 stands before 4, an order Add would have turned round, so the test can tell file
        // order from sorted order.
        for (auto [id, flag, aux] : {std::tuple{9, 3, "aux"}, std::tuple{4, 0, ""}}) {
            ChunkScope record(out, ParamTag::Descriptor);
            out.WriteI32(id);
            out.WriteI32(ParamString);
            out.WriteU8(uint8_t(flag));
            // Text lengths count the closing NUL, so "n" is 2 and "aux" is 4. An empty auxiliary
            // text is length 0 with no bytes at all.
            out.WriteI32(2);
            out.WriteCString("n");
            out.WriteI32(*aux ? 4 : 0);
            if (*aux) out.WriteCString(aux);
        }
        // Declared after `list` and so closed before it, which puts the record inside the list.
        // Its 8-byte header and 4-byte payload are the 12 bytes by which the rewritten list is
        // shorter.
        ChunkScope unknown(out, 0x12345678);
        out.WriteI32(0);
    }
    const auto& bytes = out.Bytes();
    TParams params;
    // Read returns the position after the chunk, here the end of the buffer, unknown record
    // included.
    EXPECT_EQ(params.Read(ByteReader(bytes.data(), bytes.size()), 0), bytes.size());
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params.Item(0)->Id(), 9);
    EXPECT_EQ(params.Item(0)->Flag(), 3);
    EXPECT_EQ(params.Item(0)->AuxText(), "aux");

    ByteWriter again;
    params.Write(again);
    // The writer leaves out the unknown record, nothing else.
    EXPECT_EQ(again.Bytes().size(), bytes.size() - 12);
    TParams reread;
    reread.Read(ByteReader(again.Bytes().data(), again.Bytes().size()), 0);
    EXPECT_EQ(reread.Item(1)->Id(), 4);
    EXPECT_EQ(reread.Item(0)->AuxText(), "aux");
}

// Reading over a list replaces it whole, where it reads the same too: the
// descriptors read are new to value lists lined up before, and a descriptor
// someone holds leaves the list as it is.
TEST(ParamsTest, ReadingOverAListReplacesItWhole)
{
    auto params = MakeDescriptors();
    ByteWriter out;
    params->Write(out);
    // Taken before "Extra" is added, so reading these bytes back has to remove a descriptor as
    // well as replace five.
    const auto bytes = out.TakeBytes();
    params->Add(6, "Extra", "", ParamString);
    Ref<TParam> held(params->Item(1));
    // Serials tell new descriptors from old ones even where id, name and type are equal. Whatever
    // is read from here on must have a serial no lower than this.
    const uint32_t before = params->NextSerial();
    TObjectParam values(params.Get());
    values.LineUp();
    ASSERT_EQ(params->Read(ByteReader(bytes.data(), bytes.size()), 0), bytes.size());
    ASSERT_EQ(params->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(params->Item(i)->Id(), i + 1);
        EXPECT_GE(params->Item(i)->Serial(), before) << i;
        EXPECT_EQ(params->ImplicitIndexOf(i + 1), i);
    }
    // The held descriptor keeps its name but has left the list; an equal one stands in its place.
    EXPECT_NE(params->Item(1), held.Get());
    EXPECT_EQ(held->Name(), "Dec");
    EXPECT_FALSE(params->HasId(6));
    // The list lined up before sees none of the read descriptors as its own.
    EXPECT_EQ(values.Count(), 0);
    // Lining up again gives values for the five new descriptors, and none for the removed sixth.
    values.LineUp();
    EXPECT_EQ(values.Count(), 5);
    ByteWriter again;
    params->Write(again);
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST(ObjectParamTest, TextConversionsByType)
{
    // The settings are shared by all conversions, so the test puts the earlier ones back at its
    // end for the tests after it.
    FormatSettings saved = FormatSettings::Current();
    FormatSettings::Set({',', "dd.mm.yyyy", "hh:nn:ss"});
    auto descriptors = MakeDescriptors();
    TObjectParam values(descriptors.Get());
    values.LineUp();
    ASSERT_EQ(values.Count(), 5);

    values.SetText(1, "42");
    // Text that is no number leaves the old value, while empty text sets zero.
    values.SetText(1, "abc");
    EXPECT_EQ(values.GetText(1), "42");
    values.SetText(1, "");
    EXPECT_EQ(values.GetText(1), "0");

    values.SetText(2, "2,5");
    EXPECT_EQ(values.GetText(2), "2,5");
    // The decimal is held in single precision. 2.5 is exact there, but the nearest value to 0.1 is
    // about 0.100000001490116, and the text shows that.
    values.SetText(2, "0,1");
    EXPECT_EQ(values.GetText(2), "0,100000001490116");
    // The separator is looked up at each conversion and is not stored with the value. With a point
    // in force "2,5" is no number, so the earlier 0.1 stays and is now shown with a point.
    FormatSettings::Set({'.', "dd.mm.yyyy", "hh:nn:ss"});
    values.SetText(2, "2,5");
    EXPECT_EQ(values.GetText(2), "0.100000001490116");

    values.SetText(3, "a long text");
    values.SetText(3, "ab");
    EXPECT_EQ(values.GetText(3), "ab");
    // Two letters and the NUL: the shorter text leaves nothing of the longer one behind.
    EXPECT_EQ(values.FindValue(3)->bytes.size(), 3u);

    values.SetText(4, "255");
    EXPECT_EQ(values.GetInt(4), 255);
    values.SetBytes(5, "BM....");
    // A picture changes through SetBytes alone. SetText leaves it as it is, and GetText gives a
    // fixed marker and not the bytes.
    values.SetText(5, "ignored");
    EXPECT_EQ(values.GetText(5), "[BITMAP]");
    EXPECT_EQ(values.GetBytes(5), "BM....");
    FormatSettings::Set(saved);
}

TEST(ObjectParamTest, LookupsByNameAndMissingIds)
{
    auto descriptors = MakeDescriptors();
    TObjectParam values(descriptors.Get());
    values.LineUp();
    values.SetTextByName("Str", "x");
    EXPECT_EQ(values.GetText(3), "x");
    EXPECT_EQ(values.GetTextByName("Str"), "x");
    // An unknown name or id is passed over quietly: setting does nothing, and reading gives empty
    // text or type 0.
    values.SetTextByName("Nope", "y");
    EXPECT_EQ(values.GetTextByName("Nope"), "");
    EXPECT_EQ(values.GetText(99), "");
    EXPECT_EQ(values.NameOf(3), "Str");
    EXPECT_EQ(values.NameOf(99), "");
    EXPECT_EQ(values.TypeOf(5), ParamPicture);
    EXPECT_EQ(values.TypeOf(99), 0);
    EXPECT_EQ(values.Add(99, "x"), -1);
    // The descriptor list accepts type 9, but no value can be made for it, so adding one gives -1
    // just as for an id without a descriptor.
    descriptors->Add(6, "Bad", "", 9);
    EXPECT_EQ(values.Add(6, "x"), -1);
}

TEST(ObjectParamTest, ReadingDropsUnknownIdsAndLinesUpTheRest)
{
    auto descriptors = MakeDescriptors();
    ByteWriter out;
    {
        // Each record is an id, a size in bytes and that many bytes. The size is what lets the
        // reader step over id 77 and find the next record.
        ChunkScope list(out, ParamTag::ValueList);
        out.WriteI32(77);  // no such descriptor
        out.WriteI32(4);
        out.WriteI32(1);
        out.WriteI32(3);  // text without its NUL
        out.WriteI32(2);
        out.WriteBytes("hi", 2);
        out.WriteI32(1);  // number with extra bytes: the first four count
        out.WriteI32(6);
        out.WriteI32(-7);
        out.WriteBytes("zz", 2);
        out.WriteI32(5);
        out.WriteI32(3);
        out.WriteBytes("PIC", 3);
    }
    const auto& bytes = out.Bytes();
    TObjectParam values(descriptors.Get());
    EXPECT_EQ(values.Read(ByteReader(bytes.data(), bytes.size()), 0), bytes.size());
    // Four records less the unknown id 77.
    EXPECT_EQ(values.Count(), 3);
    EXPECT_EQ(values.GetText(3), "hi");
    EXPECT_EQ(values.GetInt(1), -7);
    EXPECT_EQ(values.GetBytes(5), "PIC");
    values.LineUp();
    // Ids 2 and 4 had no record and now get defaults, while the three values read stay.
    EXPECT_EQ(values.Count(), 5);
    EXPECT_EQ(values.GetText(2), "0");

    // Round trip of what was read.
    ByteWriter again;
    values.Write(again);
    // WrittenSize has to match what Write puts out byte for byte.
    EXPECT_EQ(again.Pos(), values.WrittenSize());
    TObjectParam reread(descriptors.Get());
    reread.Read(ByteReader(again.Bytes().data(), again.Bytes().size()), 0);
    EXPECT_EQ(reread.GetText(3), "hi");
    EXPECT_EQ(reread.GetBytes(5), "PIC");
}

TEST(ObjectParamTest, DamagedValueListsNeverReadPastTheChunk)
{
    auto descriptors = MakeDescriptors();
    ByteWriter out;
    {
        ChunkScope list(out, ParamTag::ValueList);
        out.WriteI32(3);
        // The size has to be held against the bytes left in the chunk. The record is dropped, but
        // the chunk around it is whole, so Read still returns its end.
        out.WriteI32(0x7FFFFFF0);  // a size no payload can hold
        out.WriteBytes("abc", 3);
    }
    const auto& bytes = out.Bytes();
    TObjectParam values(descriptors.Get());
    EXPECT_EQ(values.Read(ByteReader(bytes.data(), bytes.size()), 0), bytes.size());
    EXPECT_EQ(values.Count(), 0);
    // Tries each shorter length, from nothing up to one byte missing. The chunk is then incomplete
    // and Read returns 0.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        TObjectParam partial(descriptors.Get());
        EXPECT_EQ(partial.Read(ByteReader(bytes.data(), cut), 0), 0u) << cut;
    }
}

// A file's descriptor list may repeat an id or carry a type outside 1 to 5.
// Lining up gives one value per id, in list order, of the type FindById
// reports for that id, and none for a descriptor of no known type.
TEST(ObjectParamTest, LiningUpFollowsFindByIdOverAFilesDescriptors)
{
    ByteWriter out;
    {
        ChunkScope list(out, ParamTag::DescriptorList);
        // Id 1 stands at positions 0 and 1, and trying position 1 first finds the integer. Id 300
        // is no position, so the search meets the colour before the string. Id 7 has an unknown
        // type and gets no value, which leaves two values from five descriptors.
        const std::pair<int32_t, int32_t> records[] = {
            {1, ParamString}, {1, ParamInteger}, {7, 9}, {300, ParamColor}, {300, ParamString}};
        for (auto [id, type] : records) {
            ChunkScope record(out, ParamTag::Descriptor);
            out.WriteI32(id);
            out.WriteI32(type);
            out.WriteU8(0);
            out.WriteI32(2);
            out.WriteCString("n");
            out.WriteI32(0);
        }
    }
    TParams descriptors;
    ASSERT_EQ(descriptors.Read(ByteReader(out.Bytes().data(), out.Bytes().size()), 0), out.Bytes().size());
    ASSERT_EQ(descriptors.Count(), 5);
    TObjectParam values(&descriptors);
    values.LineUp();
    ASSERT_EQ(values.Count(), 2);
    EXPECT_EQ(values.IdAt(0), 1);
    EXPECT_EQ(values.IdAt(1), 300);
    // Id 1 stands at position 1, so FindById takes that integer descriptor.
    EXPECT_EQ(values.ValueAt(0)->type, ParamInteger);
    // "0" is the default of an integer; a value made from the string descriptor would be empty.
    EXPECT_EQ(values.GetText(1), "0");
    EXPECT_EQ(values.ValueAt(1)->type, ParamColor);
    // Lining up twice must not add a second value for a repeated id.
    values.LineUp();
    EXPECT_EQ(values.Count(), 2);
}

}  // namespace
}  // namespace kartolo
