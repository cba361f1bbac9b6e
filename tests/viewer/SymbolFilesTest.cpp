/*
 * Checks the symbol files a viewer writes and reads: the naming rule, the network symbol file and
 * the map symbol file. Network symbols are checked against the open document first and then
 * replaced as a whole, with the number of marks deciding whether a file is acceptable. The
 * documents here are built in memory, and files are passed around as byte vectors.
 */
#include <gtest/gtest.h>

#include "base/ByteReader.h"
#include "model/MapDocument.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"
#include "viewer/core/SymbolFiles.h"

namespace kartolo {
namespace {

// Adds marks of one figure each; the argument that grows with i makes every figure different.
void AddMarks(TMapMarks& marks, int count)
{
    for (int i = 0; i < count; ++i) marks.Item(marks.Add())->AddFigure(0, 0, 0, 10 + i, 10, 0, 0, 0, 0, 0, 0xFF, 1);
}

TEST(SymbolFilesTest, AnExtensionIsAddedOnlyToANameWithoutOne)
{
    // Just the last part of the path counts: the dot in the folder "v.1" is no extension, and
    // neither is the leading dot of ".hidden".
    const std::pair<const char*, const char*> rows[] = {
        {"/tmp/a", "/tmp/a.mrk"},           {"/tmp/a.mrk", "/tmp/a.mrk"}, {"/tmp/a.bin", "/tmp/a.bin"},
        {"/tmp/v.1/name", "/tmp/v.1/name.mrk"}, {"/tmp/.hidden", "/tmp/.hidden.mrk"}, {"plain", "plain.mrk"},
    };
    for (const auto& [given, expected] : rows) EXPECT_EQ(WithSymbolFileExtension(given), expected) << given;
}

TEST(SymbolFilesTest, SavedSymbolsReadBackAndTheCountDecidesTheReplacement)
{
    TMapDocument doc;
    AddMarks(*doc.CommMarks(), 3);
    doc.CommLevels()->Add();

    TMapDocument same;
    AddMarks(*same.CommMarks(), 3);
    std::vector<uint8_t> equal = NetworkSymbolFileBytes(same);
    // The network levels follow the table.
    ByteReader in(equal.data(), equal.size());
    TMapMarks table;
    // Read returns the offset after the table, or 0 when it fails. An offset short of the end
    // shows that something follows the marks.
    const size_t next = table.Read(in, 0);
    ASSERT_GT(next, 0u);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_LT(next, equal.size());

    TMapDocument fewer;
    AddMarks(*fewer.CommMarks(), 2);
    const std::vector<uint8_t> short_ = NetworkSymbolFileBytes(fewer);
    const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5};

    EXPECT_EQ(CheckNetworkSymbolFile(&equal, doc), TSymbolFileCheck::Acceptable);
    EXPECT_EQ(CheckNetworkSymbolFile(&short_, doc), TSymbolFileCheck::TooFew);
    EXPECT_EQ(CheckNetworkSymbolFile(&garbage, doc), TSymbolFileCheck::Damaged);
    EXPECT_EQ(CheckNetworkSymbolFile(nullptr, doc), TSymbolFileCheck::Unreadable);

    // Refused bytes must leave the old marks in place, which the count and the first figure
    // confirm.
    EXPECT_FALSE(ReplaceNetworkSymbols(doc, garbage));
    EXPECT_EQ(doc.CommMarks()->Count(), 3);
    EXPECT_EQ(doc.CommMarks()->Item(0)->Figure(0)->X2, 10);
    // The count stays at 3 after a replacement, so a second figure in mark 0 is what tells the new
    // table from the old.
    same.CommMarks()->Item(0)->AddFigure(0, 0, 0, 77, 77, 0, 0, 0, 0, 0, 0xFF, 1);
    ASSERT_TRUE(ReplaceNetworkSymbols(doc, NetworkSymbolFileBytes(same)));
    EXPECT_EQ(doc.CommMarks()->Count(), 3);
    EXPECT_EQ(doc.CommMarks()->Item(0)->FiguresCount(), 2);
}

TEST(SymbolFilesTest, MapSymbolsAreTheLibraryLayer)
{
    TMapDocument doc;
    doc.MapMarks()->Add(ObjectPolyline);
    doc.MapMarks()->Add(ObjectBitmap);
    const std::vector<uint8_t> bytes = MapSymbolFileBytes(doc);
    TMapObjects layer;
    // Here the read ends exactly at the last byte: the file is the layer and nothing else.
    ASSERT_EQ(layer.Read(ByteReader(bytes.data(), bytes.size()), 0), bytes.size());
    EXPECT_EQ(layer.Count(), 2);
}

}  // namespace
}  // namespace kartolo
