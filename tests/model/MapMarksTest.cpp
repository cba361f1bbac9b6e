/*
 * Checks a table of symbols as a whole: its descriptors, its list of symbols and the chunk that
 * stores both. The table has one list of descriptors and each symbol holds a value for each of
 * them, so adding a descriptor, adding a symbol and reading must all keep the two in step. The
 * reading tests take bytes from a written table or assemble them, sometimes alter them, and read
 * them into another table. Reading also restores reserved descriptors and names unnamed symbols,
 * so the result can hold more than the bytes did.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "model/MapMarks.h"

namespace kartolo {
namespace {

// Apart from the reserved ids 0 to 2, so adding it gives a fourth descriptor instead of meeting
// one already there.
constexpr int32_t UserId = 100000;

std::vector<uint8_t> Bytes(const TMapMarks& table)
{
    ByteWriter out;
    table.Write(out);
    return out.TakeBytes();
}

size_t ReadTable(TMapMarks& table, const std::vector<uint8_t>& bytes, size_t size = SIZE_MAX)
{
    // The default SIZE_MAX is cut down to the real length, so it means all the bytes; a smaller
    // size presents the same data as a file that ends early.
    return table.Read(ByteReader(bytes.data(), std::min(size, bytes.size())), 0);
}

// A chunk of the older table kind: the symbols of `source` without descriptors.
std::vector<uint8_t> OldTableBytes(const TMapMarks& source)
{
    ByteWriter out;
    {
        // The inner block closes the scope before the bytes are taken, as the chunk's length is
        // known only once all the symbols are written.
        ChunkScope scope(out, MarkTag::OldTable);
        for (int i = 0; i < source.Count(); ++i) source.Item(i)->Write(out);
    }
    return out.TakeBytes();
}

std::string Name(const TMapMarks& table, int index)
{
    return table.Item(index)->Params()->GetText(MarkParam::Name);
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

TEST(MapMarksTest, NewTableHasTheReservedStringDescriptors)
{
    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    TParams* d = table->Descriptors();
    ASSERT_EQ(d->Count(), 3);
    const char* names[] = {"MarkKey", "MarkName", "Caption"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d->Item(i)->Id(), i);
        EXPECT_EQ(d->Item(i)->Name(), names[i]);
        EXPECT_EQ(d->Item(i)->Type(), ParamString);
    }
}

TEST(MapMarksTest, AddInsertAndDeleteByPosition)
{
    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    EXPECT_EQ(table->Add(), 0);
    EXPECT_EQ(table->Item(0)->Params()->Count(), 3);
    // The pointer is kept to follow one symbol: inserting in front moves it to index 1, deleting
    // the new one brings it back to 0, and the object stays the same throughout.
    TMapMark* first = table->Item(0);
    EXPECT_EQ(table->Insert(0), 0);
    EXPECT_EQ(table->Item(1), first);
    EXPECT_EQ(table->Insert(2), 2);  // at the count: appends
    // The count is 3 here, so 3 would be the last index accepted.
    EXPECT_EQ(table->Insert(4), -1);
    EXPECT_EQ(table->Insert(-1), -1);
    EXPECT_EQ(table->Count(), 3);
    EXPECT_EQ(table->Item(3), nullptr);
    EXPECT_EQ(table->Item(-1), nullptr);
    table->Delete(3);
    table->Delete(-1);
    EXPECT_EQ(table->Count(), 3);
    table->Delete(0);
    EXPECT_EQ(table->Item(0), first);
    table->Clear();
    EXPECT_EQ(table->Count(), 0);
}

TEST(MapMarksTest, AddParamWithIdGivesEverySymbolAnEmptyValueOnce)
{
    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    table->Add();
    table->Add();
    table->AddParamWithId(UserId, "Depth", ParamInteger);
    table->Item(0)->Params()->SetText(UserId, "42");
    // Presence is decided by the id alone. The different name and type are dropped, and the value
    // 42 stays.
    table->AddParamWithId(UserId, "Other", ParamString);  // present: nothing changes
    EXPECT_EQ(table->Descriptors()->Count(), 4);
    EXPECT_EQ(table->Descriptors()->FindById(UserId)->Name(), "Depth");
    EXPECT_EQ(table->Item(0)->Params()->GetText(UserId), "42");
    EXPECT_EQ(table->Item(1)->Params()->GetText(UserId), "0");
    EXPECT_EQ(table->Item(1)->Params()->Count(), 4);
    table->Add();
    // Symbols added later get the value as well, with the type of the first call.
    EXPECT_EQ(table->Item(2)->Params()->TypeOf(UserId), ParamInteger);
}

TEST(MapMarksTest, WriteThenReadGivesTheSameTable)
{
    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    table->AddParamWithId(UserId, "Depth", ParamInteger);
    for (int i = 0; i < 3; ++i) {
        TMapMark* mark = table->Item(table->Add());
        // Symbol i gets i + 1 figures, so symbols that changed places would differ in their number
        // of figures too.
        for (int k = 0; k <= i; ++k) mark->AddFigure(FigureRectangle, k, i, k + 5, i + 6, 0, 0, 0, 0, 0xFF, -1, 1);
        mark->Params()->SetText(MarkParam::Name, "M" + std::to_string(i));
        mark->Params()->SetText(UserId, std::to_string(10 * i));
    }
    const auto bytes = Bytes(*table);
    EXPECT_EQ(U32At(bytes, 0), MarkTag::Table);
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);

    const Ref<TMapMarks> copy = MakeRef<TMapMarks>();
    // This symbol has to be gone after the read, or the count would be 4.
    copy->Add();
    EXPECT_EQ(ReadTable(*copy, bytes), bytes.size());
    ASSERT_EQ(copy->Count(), 3);
    EXPECT_EQ(copy->Descriptors()->Count(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->Item(i)->Figures(), table->Item(i)->Figures());
        EXPECT_EQ(Name(*copy, i), "M" + std::to_string(i));
        EXPECT_EQ(copy->Item(i)->Params()->GetText(UserId), std::to_string(10 * i));
    }
    // Equal bytes depend on each symbol having a name: an empty one would be filled in by the read
    // and written out longer.
    EXPECT_EQ(Bytes(*copy), bytes);
}

TEST(MapMarksTest, ReadingNamesOnlyTheUnnamedSymbols)
{
    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    // The number in a given name is the symbol's position, not a running count of unnamed ones:
    // Road takes position 1, so the third becomes Mark_2.
    for (const char* name : {"", "Road", ""}) table->Item(table->Add())->Params()->SetText(MarkParam::Name, name);
    const Ref<TMapMarks> copy = MakeRef<TMapMarks>();
    ReadTable(*copy, Bytes(*table));
    ASSERT_EQ(copy->Count(), 3);
    EXPECT_EQ(Name(*copy, 0), "Mark_0");
    EXPECT_EQ(Name(*copy, 1), "Road");
    EXPECT_EQ(Name(*copy, 2), "Mark_2");
}

TEST(MapMarksTest, OlderTableKeepsTheCurrentDescriptors)
{
    const Ref<TMapMarks> source = MakeRef<TMapMarks>();
    source->AddParamWithId(UserId, "Depth", ParamInteger);
    source->Item(source->Add())->Params()->SetText(UserId, "7");
    source->Item(source->Add())->AddFigure(FigureLine, 1, 2, 3, 4, 0, 0, 0, 0, 0, -1, 1);

    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    table->AddParamWithId(UserId, "Depth", ParamInteger);
    table->AddParamWithId(UserId + 1, "Kept", ParamString);
    // These bytes carry values but no descriptors, so the values have to find their place in the
    // table's own list. The source's four become five, with an empty one for the descriptor it did
    // not have.
    const auto bytes = OldTableBytes(*source);
    EXPECT_EQ(ReadTable(*table, bytes), bytes.size());
    ASSERT_EQ(table->Descriptors()->Count(), 5);
    EXPECT_EQ(table->Descriptors()->FindById(UserId + 1)->Name(), "Kept");
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ(table->Item(0)->Params()->GetText(UserId), "7");
    EXPECT_EQ(table->Item(0)->Params()->Count(), 5);
    EXPECT_EQ(table->Item(1)->FiguresCount(), 1);
    EXPECT_EQ(Name(*table, 1), "Mark_1");
    // A writer never writes the older tag.
    EXPECT_EQ(U32At(Bytes(*table), 0), MarkTag::Table);
}

TEST(MapMarksTest, ReservedDescriptorsComeBackAfterReadingATableWithout)
{
    ByteWriter out;
    {
        // The chunk holds a descriptor list with a single entry of its own and no symbols. The
        // three reserved ones join it on reading, 1 + 3 = 4.
        ChunkScope table(out, MarkTag::Table);
        TParams none;
        none.Add(UserId, "Depth", {}, ParamInteger);
        none.Write(out);
    }
    const auto bytes = out.TakeBytes();
    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    EXPECT_EQ(ReadTable(*table, bytes), bytes.size());
    EXPECT_EQ(table->Count(), 0);
    ASSERT_EQ(table->Descriptors()->Count(), 4);
    // The reserved ones go in by ascending id, before the file's own.
    EXPECT_EQ(table->Descriptors()->IndexOfName("MarkName"), 1);
    EXPECT_EQ(table->Descriptors()->IndexOfName("Depth"), 3);
}

TEST(MapMarksTest, ForeignChunksInsideAndOutside)
{
    const Ref<TMapMarks> source = MakeRef<TMapMarks>();
    source->Item(source->Add())->AddFigure(FigureLine, 1, 2, 3, 4, 0, 0, 0, 0, 0, -1, 1);
    source->Item(source->Add())->AddFigure(FigureLine, 5, 6, 7, 8, 0, 0, 0, 0, 0, -1, 1);
    auto bytes = Bytes(*source);
    // Retag the first symbol: it stays in its position, empty.
    const size_t firstSymbol = 8 + 8 + U32At(bytes, 12);
    // Only the lowest byte of the tag changes. The length stays valid, so the reader can step over
    // this chunk and still find the second symbol.
    bytes[firstSymbol] = 0x77;
    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    EXPECT_EQ(ReadTable(*table, bytes), bytes.size());
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ(table->Item(0)->FiguresCount(), 0);
    EXPECT_EQ(table->Item(1)->Figure(0)->X1, 5);

    // A table chunk of another tag is stepped over and leaves the table empty.
    bytes[0] = 0x03;
    // The table still holds two symbols from the read above, so a count of 0 shows that they were
    // cleared.
    EXPECT_EQ(ReadTable(*table, bytes), bytes.size());
    EXPECT_EQ(table->Count(), 0);
}

// Every damaged length inside a valid outer chunk reads without fault and
// keeps to the chunk; a cut file gives 0.
TEST(MapMarksTest, TruncatedTablesReadSafely)
{
    const Ref<TMapMarks> source = MakeRef<TMapMarks>();
    source->AddParamWithId(UserId, "Note", ParamString);
    for (int i = 0; i < 2; ++i) {
        TMapMark* mark = source->Item(source->Add());
        mark->AddFigure(FigureTriangle, 0, 0, 9, 0, 0, 9, 0, 0, 0xFF, 0xFF00, 2);
        mark->Params()->SetText(UserId, "n" + std::to_string(i));
    }
    const auto full = Bytes(*source);
    for (size_t size = 0; size < full.size(); ++size) {
        SCOPED_TRACE(size);
        const Ref<TMapMarks> table = MakeRef<TMapMarks>();
        // The outer length still describes the full table, so even one missing byte makes the
        // whole read fail.
        EXPECT_EQ(ReadTable(*table, full, size), 0u);

        // The same prefix with an outer length that claims only what is there.
        if (size < 8) continue;
        std::vector<uint8_t> cut(full.begin(), full.begin() + ptrdiff_t(size));
        const uint32_t length = uint32_t(size - 8);
        for (int b = 0; b < 4; ++b) cut[4 + b] = uint8_t(length >> (8 * b));
        // The inner lengths are left as they were, so the cut can fall inside a descriptor, a
        // figure or a value. The outer chunk still counts as read to its end.
        EXPECT_EQ(ReadTable(*table, cut), size);
        EXPECT_LE(table->Count(), 2);
        // A cut among the descriptors may lose the added one, but the three reserved ones are
        // there after the read.
        EXPECT_GE(table->Descriptors()->Count(), 3);
        for (int i = 0; i < table->Count(); ++i)
            EXPECT_EQ(table->Item(i)->Params()->Count(), table->Descriptors()->Count());
    }
    // The uncut bytes must still give both symbols; otherwise the loop could pass with a reader
    // that accepts nothing.
    const Ref<TMapMarks> table = MakeRef<TMapMarks>();
    EXPECT_EQ(ReadTable(*table, full), full.size());
    EXPECT_EQ(table->Count(), 2);
}

}  // namespace
}  // namespace kartolo
