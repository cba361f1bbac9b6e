// Objects kept in their layer's storage: they keep their addresses through
// edits of the layer, outlive it while a host holds them, and their slots
// are given back (and, under the address checker, fenced off) once the last
// reference goes.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/ByteWriter.h"
#include "base/FileIO.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/ObjectArena.h"
#include "model/MapDocument.h"
#include "model/MapFileWriter.h"
#include "model/MapMarks.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "support/MapFixtures.h"
#include "support/AddressChecker.h"

namespace kartolo {
namespace {

using test::Fenced;

// At 53 characters this is too long to be kept in place, so each text built from it needs storage
// outside the value itself, and the tests cover that storage along with the object records.
const std::string kLongText = "a text far longer than the twelve bytes kept in place";

// Adds a polyline with vertices (x, 0) and (x + 10, 5) and a long name ending in x. NewLine(layer,
// 700) gives {700, 0}, {710, 5} and a name ending in "700", which the tests read back. The
// returned pointer holds no reference, so it is good only while the layer or a Ref keeps the
// object.
TMapObject* NewLine(TMapObjects& layer, int32_t x)
{
    TMapObject* line = layer.Item(layer.Add(ObjectPolyline));
    line->AddTop(x, 0);
    line->AddTop(x + 10, 5);
    line->Params()->SetText(MapObjectParam::Name, kLongText + std::to_string(x));
    return line;
}

// Repeats each random insert and delete on two plain vectors, one of object pointers and one of
// the steps that made them. An object that moved would no longer match its pointer, and one whose
// slot was overwritten would no longer match its step.
TEST(ObjectStorage, ObjectsKeepTheirAddressesThroughInsertsAndDeletes)
{
    auto layer = MakeRef<TMapObjects>();
    std::vector<TMapObject*> shadow;
    std::vector<int32_t> marks;
    // The fixed seed gives the same sequence of edits on every run, so a failure can be repeated.
    std::mt19937 random(20);
    for (int step = 0; step < 3000; ++step) {
        const int count = layer->Count();
        // Runs from 0 to count inclusive, so an insert can also append. An empty layer leaves 0 as
        // the one valid place.
        const int at = count ? int(random() % uint32_t(count + 1)) : 0;
        if (count > 0 && random() % 3 == 0) {
            // `at` may equal count, which is no valid index to delete; the remainder turns that
            // into 0. With 5 objects, 5 deletes the first and 3 stays 3.
            const int gone = at % count;
            layer->Delete(gone);
            shadow.erase(shadow.begin() + gone);
            marks.erase(marks.begin() + gone);
            continue;
        }
        layer->Insert(at, ObjectPolyline);
        // The address is noted right after the insert, before later edits get a chance to move the
        // object.
        TMapObject* object = layer->Item(at);
        object->AddTop(step, -step);
        object->Params()->SetText(MapObjectParam::Name, kLongText + std::to_string(step));
        shadow.insert(shadow.begin() + at, object);
        marks.insert(marks.begin() + at, step);
    }
    // The loop below indexes the vectors by the layer's count, so unequal sizes have to stop the
    // test here.
    ASSERT_EQ(layer->Count(), int(shadow.size()));
    for (int i = 0; i < layer->Count(); ++i) {
        ASSERT_EQ(layer->Item(i), shadow[size_t(i)]) << i;
        // An object made in step 12 has to show vertex (12, -12) and a name ending in "12".
        EXPECT_EQ(layer->Item(i)->GetTopCoord(0), (TPoint{marks[size_t(i)], -marks[size_t(i)]})) << i;
        EXPECT_EQ(layer->Item(i)->Params()->GetText(MapObjectParam::Name),
                  kLongText + std::to_string(marks[size_t(i)]))
            << i;
    }
}

// Keeps one object and the value list of another past the end of their layer, while a third object
// between them is left to go with it.
TEST(ObjectStorage, HeldObjectsOutliveTheirLayerWithTheirValues)
{
    Ref<TMapObject> held;
    Ref<TObjectParam> heldValues;
    TMapObject* dropped;
    {
        auto layer = MakeRef<TMapObjects>();
        layer->AddUserParam("Kind", ParamString);
        for (int i = 0; i < 50; ++i) NewLine(*layer, i * 100);
        held = Ref<TMapObject>(layer->Item(7));
        heldValues = Ref<TObjectParam>(layer->Item(9)->Params());
        // A plain pointer takes no reference, so this object goes with the layer. Afterwards only
        // its address may be used.
        dropped = layer->Item(8);
        held->Params()->SetTextByName("Kind", "mains");
    }
    EXPECT_TRUE(Fenced(dropped));
    // The layer's own reference went with it, which leaves the one in `held`.
    EXPECT_EQ(held->RefCount(), 1);
    EXPECT_EQ(held->Tops(), (std::vector<TPoint>{{700, 0}, {710, 5}}));
    EXPECT_EQ(held->Params()->GetText(MapObjectParam::Name), kLongText + "700");
    // "Kind" is a descriptor the layer was given, so finding the value by name needs the
    // descriptors to outlive the layer too.
    EXPECT_EQ(held->Params()->GetTextByName("Kind"), "mains");
    EXPECT_EQ(heldValues->GetText(MapObjectParam::Name), kLongText + "900");
    // A third vertex needs room after the layer is gone, so the storage must still serve edits and
    // not just reads.
    held->AddTop(1, 2);
    EXPECT_EQ(held->TopsCount(), 3);

    // Plain addresses are kept because the Refs are empty after Reset, while the checks still need
    // to look at the slots.
    TMapObject* first = held.Get();
    TObjectParam* second = heldValues.Get();
    held.Reset();
    EXPECT_TRUE(Fenced(first));
    // Letting go of object 7 must not take along the storage that the values of object 9 still
    // use.
    EXPECT_EQ(second->GetText(MapObjectParam::Name), kLongText + "900");
    heldValues.Reset();
}

TEST(ObjectStorage, DeletedObjectsAreFencedOffUnlessHeld)
{
    auto layer = MakeRef<TMapObjects>();
    for (int i = 0; i < 4; ++i) NewLine(*layer, i);
    TMapObject* deleted = layer->Item(1);
    Ref<TMapObject> held(layer->Item(2));
    // Index 2 goes first so that index 1 still means `deleted`. The other way round, the held line
    // would slide to index 1 and Delete(2) would take the fourth line instead.
    layer->Delete(2);
    layer->Delete(1);
    EXPECT_TRUE(Fenced(deleted));
    EXPECT_FALSE(held->Params()->GetText(MapObjectParam::Name).empty());
    EXPECT_EQ(held->RefCount(), 1);
#ifdef KARTOLO_TEST_ASAN
    EXPECT_FALSE(__asan_address_is_poisoned(held.Get()));
#endif
}

// Each kind keeps its own parts (vertices, raster, symbol table) in the
// object's record; a held object of every kind keeps them, and its page,
// after its layer is gone.
TEST(ObjectStorage, HeldObjectsOfEveryKindKeepTheirPartsAfterTheirLayer)
{
    auto document = MakeRef<TMapDocument>();
    TMapPage* page = document->Pages()->Page(document->Pages()->Add());
    TMapObjects* layer = page->Layer(page->AddLayer());
    std::vector<Ref<TMapObject>> held;
    // The second loop uses the place in `held` as the type, so this list has to stay in the order
    // of the type values 0 to 3.
    for (int32_t type : {ObjectBitmap, ObjectPolyline, ObjectSymbolRef, ObjectSymbolList}) {
        TMapObject* object = layer->Item(layer->Add(type));
        // Each object is offered a raster and two vertices whatever its kind; a kind without such
        // a part has to ignore them, which the table of expected values checks. The fill byte
        // starts from 0xC0, whose two top bits are set, so pixel (1, 0) of the bitmap reads as
        // set.
        object->SetBitmap(40, 2, std::vector<uint8_t>(16, uint8_t(0xC0 + type)));
        object->AddTop(type, 1);
        object->AddTop(type + 10, 2);
        if (TMapMarks* marks = object->PictList()) marks->Item(marks->Add())->AddFigure(FigureRectangle, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0, 1);
        object->Params()->SetText(MapObjectParam::Name, kLongText + std::to_string(type));
        held.emplace_back(object);
    }
    page->DeleteLayer(page->IndexOfLayer(layer));
    struct Expected {
        size_t bitmapBytes;
        int tops;
        int symbols;  // -1: no table
    } expected[] = {{16, 0, -1}, {0, 2, -1}, {0, 0, -1}, {0, 0, 1}};
    for (int32_t type = 0; type < 4; ++type) {
        const TMapObject& object = *held[size_t(type)];
        const Expected& e = expected[type];
        EXPECT_EQ(object.Page(), page) << type;
        EXPECT_EQ(object.BitmapBits().size(), e.bitmapBytes) << type;
        EXPECT_EQ(object.BitmapPixel(1, 0), e.bitmapBytes > 0) << type;
        EXPECT_EQ(object.BitmapRows(), e.bitmapBytes ? 2 : 0) << type;
        EXPECT_EQ(object.TopsCount(), e.tops) << type;
        // The second vertex of the polyline is (11, 2). Kinds without vertices answer an index out
        // of range with a default point.
        EXPECT_EQ(object.GetTopCoord(1), (e.tops ? TPoint{type + 10, 2} : TPoint{})) << type;
        EXPECT_EQ(object.PictList() ? object.PictList()->Count() : -1, e.symbols) << type;
        EXPECT_EQ(object.Params()->GetText(MapObjectParam::Name), kLongText + std::to_string(type)) << type;
    }
}

// Values edited over and over take their place again: the storage of a
// layer follows what its objects hold, not how often they changed.
TEST(ObjectStorage, RepeatedEditsReuseTheirPlace)
{
    auto layer = MakeRef<TMapObjects>();
    TMapObject* line = NewLine(*layer, 0);
    // One round leaves the object needing as much as before: the caption ends in a single digit,
    // so its length stays the same, and one vertex comes as another goes.
    auto edit = [&](int round) {
        line->Params()->SetText(MapObjectParam::Caption, kLongText + std::to_string(round % 10));
        line->AddTop(round, round);
        line->DeleteTop(0);
    };
    // These first rounds let the storage grow to its working size; just growth after them would
    // count as a failure.
    for (int round = 0; round < 200; ++round) edit(round);
    const size_t settled = TObjectArena::AllReservedBytes();
    for (int round = 0; round < 20000; ++round) edit(round);
#ifndef KARTOLO_TEST_ASAN
    EXPECT_EQ(TObjectArena::AllReservedBytes(), settled);
#else
    (void)settled;  // nothing is reused under the checker
#endif
    // The last round is 19999, and 19999 % 10 is 9.
    EXPECT_EQ(line->Params()->GetText(MapObjectParam::Caption), kLongText + "9");
    EXPECT_EQ(line->TopsCount(), 2);
}

TEST(ObjectStorage, ALayerGivesBackItsStorageAsAWhole)
{
    // The count is not tied to one layer, so the test compares against what was reserved
    // beforehand and not against zero.
    const size_t before = TObjectArena::AllReservedBytes();
    {
        auto layer = MakeRef<TMapObjects>();
        for (int i = 0; i < 20000; ++i) NewLine(*layer, i);
        layer->Add(ObjectSymbolList);
        // A lower bound from the object records alone; vertices and names come on top of it.
        EXPECT_GE(TObjectArena::AllReservedBytes() - before, 20000 * sizeof(TMapObject));
    }
    EXPECT_EQ(TObjectArena::AllReservedBytes(), before);
}

// A map read through a buffer that gives back what the reader is past reads
// as one read from memory kept whole.
TEST(ObjectStorage, ReadingGivesBackTheFileBehindIt)
{
    constexpr size_t Size = size_t(9) << 20;
    std::vector<uint8_t> bytes(Size);
    // Byte 0 is 1 and the last byte before the 5 MiB mark is 250, so neither can be mistaken for
    // the zeros that released memory reads as.
    for (size_t i = 0; i < Size; ++i) bytes[i] = uint8_t(i * 7 + 1);
    const std::string path = test::WriteTempFile("release.bin", bytes);
    auto buffer = ReadFileBuffer(path);
    ASSERT_TRUE(buffer);
    buffer->ReleaseBefore(100);  // too little to give back
    EXPECT_EQ(buffer->Data()[0], bytes[0]);
    buffer->ReleaseBefore(size_t(5) << 20);
    EXPECT_EQ(buffer->Data()[0], 0);
    // The last byte before the mark is gone and the comparison below starts at the mark itself, so
    // the release has to be exact there.
    EXPECT_EQ(buffer->Data()[(size_t(5) << 20) - 1], 0);
    EXPECT_EQ(std::memcmp(buffer->Data() + (size_t(5) << 20), bytes.data() + (size_t(5) << 20), Size - (size_t(5) << 20)),
              0);
    std::remove(path.c_str());
}

// Large enough for the reader to give back most of the file on its way.
TEST(ObjectStorage, AMapReadWhileItsFileIsGivenBackReadsWhole)
{
    auto written = MakeRef<TMapDocument>();
    TMapPage* page = written->Pages()->Page(written->Pages()->Add());
    for (int l = 0; l < 3; ++l) {
        TMapObjects* layer = page->Layer(page->AddLayer());
        for (int i = 0; i < 20000; ++i) {
            TMapObject* line = NewLine(*layer, i);
            line->Params()->SetText(MapObjectParam::Caption, kLongText + kLongText + std::to_string(l));
        }
    }
    const std::vector<uint8_t> bytes = WriteMapFile(*written, 4);
    // Guards the test's purpose: with a smaller file the reader might give nothing back and the
    // test would pass without trying it.
    ASSERT_GT(bytes.size(), size_t(12) << 20);
    const std::string path = test::WriteTempFile("released.zcm", bytes);
    auto read = MakeRef<TMapDocument>();
    ASSERT_EQ(read->Open(path), OpenOk);
    EXPECT_FALSE(read->Diagnostics().Damaged());
    // Writing the map again in the same format and comparing bytes checks all its values at once,
    // including those read from parts of the file already given back.
    EXPECT_TRUE(WriteMapFile(*read, 4) == bytes);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace kartolo
