// Memory while reading follows what a file holds: crafted maps whose every
// record would otherwise get a value per descriptor of its layer, or whose
// counts stand at their limits, read within a fixed multiple of their size.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "AllocationCounter.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "model/MapDocument.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "model/ObjectArena.h"
#include "networks/MapCommTags.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

// A file of 1,000,000 bytes may take up to 8,262,144 bytes at its peak: eight times its size plus
// the constant below.
constexpr size_t kBudgetFactor = 8;
// What reading any map costs whatever its size: the document's own tables.
constexpr size_t kBudgetConstant = 256 * 1024;
constexpr uint32_t kUnknownRecordTag = 0x00040009;

using Writes = std::function<void(ByteWriter&)>;

// Writes the numbers as consecutive 32-bit integers, which keeps the fixed fields of a record on
// one line.
void Ints(ByteWriter& out, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) out.WriteI32(v);
}

// Writes `count` text descriptors with consecutive ids: 3000 of them run from 100000 to 102999.
// The name is empty, so its length of 1 covers just the NUL. With 18 bytes of payload a descriptor
// is cheap in the file, yet a reader that made a value from it for each record would pay many
// times over.
void Descriptors(ByteWriter& out, int count, int32_t firstId = 100000)
{
    ChunkScope list(out, ParamTag::DescriptorList);
    for (int i = 0; i < count; ++i) {
        ChunkScope record(out, ParamTag::Descriptor);
        Ints(out, {firstId + i, ParamString});
        out.WriteU8(0);
        out.WriteI32(1);
        out.WriteCString("");
        out.WriteI32(0);
    }
}

// A value list with one text for `id`, or none.
void Values(ByteWriter& out, int32_t id = -1)
{
    ChunkScope list(out, ParamTag::ValueList);
    // The scope is already open, so returning here still leaves an empty value list in the file.
    if (id < 0) return;
    // The size 2 is the letter and its NUL.
    Ints(out, {id, 2});
    out.WriteCString("v");
}

// The order is fixed: a number, the descriptors under test, a second descriptor list left empty,
// the layer's own values, then whatever `records` writes. All of it lies inside the layer's chunk
// because the scope closes last.
void Layer(ByteWriter& out, int descriptors, const Writes& records)
{
    ChunkScope layer(out, ObjectTag::Layer);
    out.WriteI32(1);
    Descriptors(out, descriptors);
    Descriptors(out, 0);
    Values(out);
    records(out);
}

// With the default `valueId` each record carries an empty value list, so the values it seems to
// have can come only from the layer's descriptors.
void SymbolRefs(ByteWriter& out, int count, int32_t valueId = -1)
{
    for (int i = 0; i < count; ++i) {
        ChunkScope record(out, ObjectTag::SymbolRef);
        Ints(out, {0, i, i, 0, 0, 0, 0, 16, 0, -1});
        Values(out, valueId);
    }
}

// The number in each symbol is its figure count, here zero.
void SymbolTable(ByteWriter& out, int descriptors, int symbols, uint32_t symbolTag = MarkTag::Symbol)
{
    ChunkScope table(out, MarkTag::Table);
    Descriptors(out, descriptors);
    for (int i = 0; i < symbols; ++i) {
        ChunkScope symbol(out, symbolTag);
        if (symbolTag == MarkTag::Symbol) out.WriteI32(0);
    }
}

// `table` writes the symbol table between the fixed fields and the values, so a caller can give a
// wide, an empty or a damaged one without repeating the rest.
void SymbolListObject(ByteWriter& out, const Writes& table)
{
    ChunkScope record(out, ObjectTag::SymbolList);
    Ints(out, {0, 0, 0, 0, 0, 0, 0, 16, 0});
    table(out);
    Values(out);
}

// Writes four records a round, one of each kind, so 5000 rounds make 20000 objects.
void EmptyRecordsOfEveryKind(ByteWriter& out, int each)
{
    for (int i = 0; i < each; ++i) {
        {
            ChunkScope bitmap(out, ObjectTag::Bitmap);
            Ints(out, {0, i, i, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0});
            Values(out);
        }
        {
            ChunkScope polyline(out, ObjectTag::Polyline);
            Ints(out, {0, 0, 0, 0, 0, 16, 0, 0, -1, 1, 0});
            Values(out);
        }
        SymbolRefs(out, 1);
        SymbolListObject(out, [](ByteWriter& o) { SymbolTable(o, 0, 0); });
    }
}

// A version-2 map: document values, the library layer, the network symbols,
// no network levels, one page whose layers `pageLayers` writes after the
// layer count it is given.
std::vector<uint8_t> Map(const Writes& library, int32_t layerCount, const Writes& pageLayers)
{
    // The sections follow one another in a fixed order, so those a test has no use for are written
    // empty and not left out.
    ByteWriter out;
    Ints(out, {int32_t(MapFile::Magic), 2, 0});
    Descriptors(out, 0);
    Values(out);
    // Without a library writer an empty layer takes its place.
    if (library) library(out);
    else Layer(out, 0, [](ByteWriter&) {});
    SymbolTable(out, 0, 0);
    { ChunkScope levels(out, CommTag::Levels); }
    {
        ChunkScope pages(out, PageTag::Pages);
        ChunkScope page(out, PageTag::Page);
        Ints(out, {6378245, 100});
        Descriptors(out, 0);
        Values(out);
        // The count is written as given and not checked against what `pageLayers` writes, so the
        // caller has to keep the two in step.
        out.WriteI32(layerCount);
        pageLayers(out);
        ChunkScope levels(out, CommTag::Levels);
    }
    return out.TakeBytes();
}

std::vector<uint8_t> OnePageLayer(int descriptors, const Writes& records)
{
    return Map(nullptr, 1, [&](ByteWriter& out) { Layer(out, descriptors, records); });
}

// Needs a map with a page and at least one layer on it. The library case has no page layer and is
// checked through MapMarks() instead.
TMapObjects* FirstLayer(const TMapDocument& doc) { return doc.Pages()->Page(0)->Layer(0); }

struct CraftedMap {
    const char* name;
    // A function and not the bytes themselves, so each map is built when its turn comes and they
    // are not all in memory together.
    std::function<std::vector<uint8_t>()> bytes;
    // What the reader must have made of it, so that a map read short cannot pass.
    std::function<int(const TMapDocument&)> made;
    int expected;
};

// In the first map 6000 records share 3000 descriptors. A value for each pair would be 18 million,
// while the file has none. The last object must still report 3004 values, the 3000 and four more
// the layer has by itself, so the saving may not show to callers.
const CraftedMap kCrafted[] = {
    {"wide layer, records without values", [] { return OnePageLayer(3000, [](ByteWriter& o) { SymbolRefs(o, 6000); }); },
     [](const TMapDocument& d) { return FirstLayer(d)->Count() + FirstLayer(d)->Item(5999)->Params()->Count(); },
     6000 + 3004},
    {"wide layer, one value per record",
     [] { return OnePageLayer(3000, [](ByteWriter& o) { SymbolRefs(o, 6000, 100000 + 2999); }); },
     [](const TMapDocument& d) { return int(FirstLayer(d)->Item(17)->Params()->GetText(100000 + 2999).size()); }, 1},
    {"wide library layer, records without values",
     [] {
         return Map([](ByteWriter& o) { Layer(o, 3000, [](ByteWriter& r) { SymbolRefs(r, 6000); }); }, 0,
                    [](ByteWriter&) {});
     },
     [](const TMapDocument& d) { return d.MapMarks()->Count(); }, 6000},
    {"wide symbol table of a symbol list object",
     [] {
         // Here the symbols multiply with their table's descriptors: 300 by 3000 would be 900,000
         // values.
         return OnePageLayer(0, [](ByteWriter& o) {
             SymbolListObject(o, [](ByteWriter& t) { SymbolTable(t, 3000, 300); });
         });
     },
     [](const TMapDocument& d) { return FirstLayer(d)->Item(0)->PictList()->Count(); }, 300},
    {"many wide symbol tables",
     [] {
         // Each table is modest, but 300 of them with 10 symbols and 100 descriptors would again
         // make 300,000 values.
         return OnePageLayer(0, [](ByteWriter& o) {
             for (int i = 0; i < 300; ++i)
                 SymbolListObject(o, [](ByteWriter& t) { SymbolTable(t, 100, 10); });
         });
     },
     [](const TMapDocument& d) { return FirstLayer(d)->Count(); }, 300},
    {"many empty records of every kind",
     [] { return OnePageLayer(0, [](ByteWriter& o) { EmptyRecordsOfEveryKind(o, 5000); }); },
     [](const TMapDocument& d) { return FirstLayer(d)->Count(); }, 20000},
    {"vertex and figure counts at their limits",
     [] {
         // Every polyline and symbol claims the largest possible count with no vertices or figures
         // behind it. Reserving room by the count would ask for gigabytes, so the reader has to go
         // by the bytes present. The 2000 polylines and the one symbol list object must still all
         // appear, which makes 2001.
         return OnePageLayer(0, [](ByteWriter& o) {
             for (int i = 0; i < 2000; ++i) {
                 ChunkScope polyline(o, ObjectTag::Polyline);
                 Ints(o, {0, 0, 0, 0, 0, 16, 0, 0, -1, 1, std::numeric_limits<int32_t>::max()});
             }
             SymbolListObject(o, [](ByteWriter& t) {
                 ChunkScope table(t, MarkTag::Table);
                 Descriptors(t, 0);
                 for (int i = 0; i < 2000; ++i) {
                     ChunkScope symbol(t, MarkTag::Symbol);
                     t.WriteI32(std::numeric_limits<int32_t>::max());
                 }
             });
         });
     },
     [](const TMapDocument& d) { return FirstLayer(d)->Count(); }, 2001},
};

// Opens each map from a file and measures the peak of memory during that call, then checks that
// the map was really read before it judges the cost.
TEST(ReadMemoryBudgetTest, CraftedMapsReadWithinAFixedMultipleOfTheirSize)
{
    for (const CraftedMap& crafted : kCrafted) {
        SCOPED_TRACE(crafted.name);
        const std::vector<uint8_t> bytes = crafted.bytes();
        const std::string path = test::WriteTempFile("crafted.zcm", bytes);
        // The empty document and the crafted bytes exist before the counters are read, so they
        // belong to the starting level and not to the cost of reading.
        auto doc = MakeRef<TMapDocument>();
        test::ResetAllocationPeak();
        const size_t before = test::AllocatedBytes();
        // Large arena chunks are mapped, not allocated: what is carved out
        // of them is counted apart (an arena gives nothing back while its
        // layer is read).
        const size_t mappedBefore = TObjectArena::AllMappedBytesInUse();
        ASSERT_EQ(doc->Open(path), OpenOk);
        // The peak is taken before the checks below, because the objects and texts they ask for
        // could allocate memory of their own.
        const size_t peak =
            test::PeakAllocatedBytes() - before + (TObjectArena::AllMappedBytesInUse() - mappedBefore);
        std::printf("%-45s file %8zu  peak %10zu  %.2f x\n", crafted.name, bytes.size(), peak,
                    double(peak) / double(bytes.size()));
        EXPECT_EQ(crafted.made(*doc), crafted.expected);
        EXPECT_LE(peak, kBudgetFactor * bytes.size() + kBudgetConstant);
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace kartolo
