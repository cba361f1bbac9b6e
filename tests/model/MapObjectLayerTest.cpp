// Colours and symbols through the library, layer editing, user parameters
// and the layer and object records.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapComms.h"

namespace kartolo {
namespace {

// A library like the document's: 0 a bitmap pattern of 40 x 3, 1 a symbol
// list with the symbols of extent (12, 11) and (5, 7), 2 an empty symbol list.
class Library {
public:
    Library()
    {
        TMapObject* pattern = marks->Item(marks->Add(ObjectBitmap));
        // Each row is padded to whole 32-bit words, so 40 pixels take 2 words or 8 bytes, and 3
        // rows need the 24 bytes given here.
        pattern->SetBitmap(40, 3, std::vector<uint8_t>(24, 0xA5));
        TMapMarks* list = marks->Item(marks->Add(ObjectSymbolList))->PictList();
        // A symbol's extent runs from its origin to the far edge of the figure, not just across
        // the figure: 2 + 10 = 12 wide and 3 + 8 = 11 high.
        list->Item(list->Add())->AddFigure(FigureRectangle, 2, 3, 10, 8, 0, 0, 0, 0, 0xFF, -1, 1);
        // By the same sum this one is 1 + 4 = 5 wide and 1 + 6 = 7 high. The two sizes differ on
        // both axes, so a box tells which symbol it came from.
        list->Item(list->Add())->AddFigure(FigureEllipse, 1, 1, 4, 6, 0, 0, 0, 0, 0, 0xFF00, 1);
        // The top byte 0 makes the list show its symbol 0, which gives library object 1 the size
        // 12 x 11 that a reference without a picture of its own takes over.
        marks->Item(1)->SetColor(0);
        marks->Add(ObjectSymbolList);
    }

    // Layers receive this table as a plain pointer from Get(), so each test declares its Library
    // before its layers and thereby destroys it after them.
    Ref<TMapObjects> marks = MakeRef<TMapObjects>();
};

// Serialises a layer so that two layers can be compared as a whole, including fields a test does
// not read one by one.
std::vector<uint8_t> Bytes(const TMapObjects& layer)
{
    ByteWriter out;
    layer.Write(out);
    return out.TakeBytes();
}

// Reads from offset 0 and passes on the count of bytes consumed. It equals the buffer size when
// the whole chunk was taken and is 0 when the chunk is cut short.
size_t ReadLayer(TMapObjects& layer, const std::vector<uint8_t>& bytes)
{
    return layer.Read(ByteReader(bytes.data(), bytes.size()), 0);
}

// ---- colours -------------------------------------------------------------

TEST(MapObjectColor, EncodingByType)
{
    // Bitmaps and lines keep only the low 24 bits, so 0x7F123456 reads back as 0x123456. A symbol
    // list instead takes the top byte as the index of the symbol to show, with 0xFF meaning none,
    // and drops the rest: 0xFF00FF00 reads back as 0xFF000000.
    struct Case {
        int32_t type;
        int32_t set;
        int32_t get;
    } cases[] = {
        {ObjectBitmap, int32_t(0x7F123456), 0x123456},
        {ObjectPolyline, int32_t(0xFF0000FF), 0x0000FF},
        {ObjectSymbolList, 0x00ABCDEF, 0},  // shows symbol 0; the colour bits read back as 0
        {ObjectSymbolList, int32_t(0xFF00FF00), int32_t(0xFF000000)},
    };
    for (const Case& c : cases) {
        auto object = MakeRef<TMapObject>(c.type, nullptr, nullptr, nullptr);
        // The list needs one symbol before the colour is set, because an index is accepted only if
        // it lies inside the table.
        if (c.type == ObjectSymbolList) object->PictList()->Add();
        object->SetColor(c.set);
        EXPECT_EQ(object->Color(), c.get) << c.type << " " << c.set;
    }
    // A list that was never given a colour shows no symbol, and its index of -1 appears as 0xFF in
    // the top byte.
    EXPECT_EQ(MakeRef<TMapObject>(ObjectSymbolList, nullptr, nullptr, nullptr)->Color(), int32_t(0xFF000000));
}

TEST(MapObjectColor, SymbolListIndexPastItsTableKeepsTheShownSymbol)
{
    auto object = MakeRef<TMapObject>(ObjectSymbolList, nullptr, nullptr, nullptr);
    TMapMarks* list = object->PictList();
    // The widths are 4, 5 and 6, so the width of the box reveals which symbol was used last.
    for (int i = 0; i < 3; ++i) list->Item(list->Add())->AddFigure(FigureRectangle, 0, 0, 4 + i, 2, 0, 0, 0, 0, 0, 0, 1);
    object->SetColor(int32_t(0x02000000));
    EXPECT_EQ(object->PictIndex(), 2);
    EXPECT_EQ(object->Box(), (TBox{0, 0, 6, 2}));

    // Index 5 is past the three symbols, so the request is ignored and symbol 2 stays. The 0xFF
    // below is different: it is a valid request to show nothing.
    object->SetColor(int32_t(0x05000000));
    EXPECT_EQ(object->PictIndex(), 2);
    object->SetColor(int32_t(0xFF000000));
    EXPECT_EQ(object->PictIndex(), -1);
    EXPECT_EQ(object->Box(), (TBox{0, 0, 6, 2}));  // none shown: the size stays
}

TEST(MapObjectColor, SymbolReferenceTakesItsSizeFromTheLibrary)
{
    Library library;
    TMapObjects layer(library.marks.Get());
    TMapObject* ref = layer.Item(layer.Add(ObjectSymbolRef));

    // No picture is chosen yet, so the size comes from library object 1 as a whole, which shows
    // its symbol 0.
    ref->SetMarkIndex(1);
    EXPECT_EQ(ref->Box(), (TBox{0, 0, 12, 11}));  // the library object's own size
    // For a reference both parts of the word count: the top byte 1 picks symbol 1 of the library
    // list and the low 24 bits remain the colour. That is why the full word reads back, unlike
    // with a symbol list.
    ref->SetColor(int32_t(0x010000FF));
    EXPECT_EQ(ref->PictIndex(), 1);
    EXPECT_EQ(ref->Box(), (TBox{0, 0, 5, 7}));
    EXPECT_EQ(ref->Color(), int32_t(0x010000FF));

    ref->SetColor(int32_t(0xFF0000FF));  // red, no picture
    EXPECT_EQ(ref->PictIndex(), -1);
    EXPECT_EQ(ref->Color(), int32_t(0xFF0000FF));

    // Symbol 1 is chosen first so that the next call has something to lose. Where a symbol list
    // would keep its shown symbol, a reference drops to -1.
    ref->SetColor(int32_t(0x01000000));
    ref->SetColor(int32_t(0x05000000));  // past the list: no picture at all
    EXPECT_EQ(ref->PictIndex(), -1);

    ref->SetMarkIndex(0);  // a bitmap pattern: its size, and the colour no longer picks a symbol
    EXPECT_EQ(ref->Box(), (TBox{0, 0, 40, 3}));
    // The index is set directly here, since the colour cannot do it while the mark is a bitmap.
    // The top byte 0xFF that follows would otherwise have reset it to -1.
    ref->SetPictIndex(1);
    ref->SetColor(int32_t(0xFF000000));
    EXPECT_EQ(ref->PictIndex(), 1);

    // The library ends at index 2, so 7 resolves to no object and the size falls to zero rather
    // than keeping the 40 x 3 of the last mark.
    ref->SetMarkIndex(7);
    EXPECT_EQ(ref->Box(), (TBox{0, 0, 0, 0}));

    // Only a symbol reference follows the library.
    TMapObject* line = layer.Item(layer.Add(ObjectPolyline));
    line->SetMarkIndex(1);
    EXPECT_EQ(line->Box(), (TBox{0, 0, 0, 0}));
}

TEST(MapObjectBitmap, RowsAreStoredBottomUpMostSignificantBitFirst)
{
    auto object = MakeRef<TMapObject>(ObjectBitmap, nullptr, nullptr, nullptr);
    // Two rows of two 4-byte words make 16 bytes. Row 0 of the buffer, bytes 0 to 7, is the bottom
    // row of the picture.
    std::vector<uint8_t> bits(16, 0);
    bits[8] = 0x80;  // stored row 1 is the top row
    // The top row starts at byte 8 and pixel 39 lies in its byte 39 / 8 = 4, at bit position 7
    // from the left, which is the mask 0x01.
    bits[12] = 0x01;  // pixel 39 of the top row
    bits[3] = 0x01;   // pixel 31 of the bottom row
    object->SetBitmap(40, 2, bits);
    EXPECT_EQ(object->BitmapWordsPerRow(), 2);
    EXPECT_EQ(object->BitmapRows(), 2);
    EXPECT_TRUE(object->BitmapPixel(0, 0));
    EXPECT_FALSE(object->BitmapPixel(1, 0));
    EXPECT_TRUE(object->BitmapPixel(39, 0));
    EXPECT_TRUE(object->BitmapPixel(31, 1));
    EXPECT_FALSE(object->BitmapPixel(0, 1));
    EXPECT_FALSE(object->BitmapPixel(40, 0));  // padding bits are not pixels
    EXPECT_FALSE(object->BitmapPixel(0, 2));
    EXPECT_FALSE(object->BitmapPixel(-1, 0));

    // A negative width leaves no raster at all: the 100 bytes offered are not kept, and asking for
    // a pixel must then answer false instead of reading the empty buffer.
    object->SetBitmap(-5, 3, std::vector<uint8_t>(100, 0xFF));
    EXPECT_EQ(object->BitmapBits().size(), 0u);
    EXPECT_FALSE(object->BitmapPixel(0, 0));
}

// ---- layer ---------------------------------------------------------------

TEST(MapObjectLayer, NewLayerAndNewObjects)
{
    TMapObjects layer;
    EXPECT_TRUE(layer.Visible());
    EXPECT_EQ(layer.Params()->GetText(LayerParam::Name), "New layer");
    EXPECT_EQ(layer.LayerDescriptors()->Count(), 2);
    const char* names[] = {"ObjectKey", "ObjectName", "Caption", "Owner"};
    ASSERT_EQ(layer.ObjectDescriptors()->Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layer.ObjectDescriptors()->Item(i)->Name(), names[i]);

    // Neither 4 nor -1 is an object type. Add answers 0 for a refusal, which is also the index of
    // a first object, so only the count shows that nothing was added.
    EXPECT_EQ(layer.Add(4), 0);
    EXPECT_EQ(layer.Add(-1), 0);
    EXPECT_EQ(layer.Count(), 0);

    for (int32_t type : {ObjectBitmap, ObjectPolyline, ObjectSymbolRef, ObjectSymbolList}) {
        TMapObject* object = layer.Item(layer.Add(type));
        EXPECT_EQ(object->Type(), type);
        EXPECT_EQ(object->CaptionSize(), 16);
        EXPECT_EQ(object->MarkIndex(), -1);
        EXPECT_EQ(object->PictIndex(), -1);
        EXPECT_TRUE(object->Shown());
        EXPECT_FALSE(object->Selected());
        // A new object gets one value for each of the layer's four object descriptors.
        EXPECT_EQ(object->Params()->Count(), 4);
        EXPECT_EQ(object->PictList() != nullptr, type == ObjectSymbolList);
    }
}

TEST(MapObjectLayer, InsertDeleteAndFind)
{
    TMapObjects layer;
    layer.Add(ObjectPolyline);
    layer.Insert(0, ObjectBitmap);
    // An index equal to the count is allowed and appends, so 2 works here with two objects
    // present, while 4 is refused with three.
    layer.Insert(2, ObjectSymbolRef);
    layer.Insert(4, ObjectBitmap);   // past the end: ignored
    layer.Insert(-1, ObjectBitmap);
    layer.Insert(0, 9);
    ASSERT_EQ(layer.Count(), 3);
    EXPECT_EQ(layer.Item(0)->Type(), ObjectBitmap);
    EXPECT_EQ(layer.Item(2)->Type(), ObjectSymbolRef);
    EXPECT_EQ(layer.Item(3), nullptr);
    EXPECT_EQ(layer.IndexOf(layer.Item(2)), 2);

    // Objects 0 and 2 get the same 10 x 10 square, so a hit at (5, 5) has two candidates and the
    // order of the search decides.
    for (int i : {0, 2}) {
        layer.Item(i)->SetPosition(0, 0);
        layer.Item(i)->SetWidth(10);
        layer.Item(i)->SetHeight(10);
    }
    EXPECT_EQ(layer.FindObject(5, 5), 2);  // the topmost object wins
    EXPECT_EQ(layer.FindObject(11, 5), -1);

    // The extra reference keeps the object alive after Delete, so that its count can still be
    // read. A count of 1 then belongs to this variable alone.
    Ref<TMapObject> kept(layer.Item(2));
    // Indices outside the layer are ignored, so of these three calls only the last removes an
    // object and the count drops from 3 to 2.
    layer.Delete(3);
    layer.Delete(-1);
    layer.Delete(2);
    EXPECT_EQ(layer.Count(), 2);
    EXPECT_EQ(kept->RefCount(), 1);  // the layer let go of its reference
    EXPECT_EQ(layer.FindObject(5, 5), 0);
    layer.Clear();
    EXPECT_EQ(layer.Count(), 0);
}

// Network nodes bound to map objects keep their objects when the layer
// inserts or deletes before them, because the layer tells its page first.
TEST(MapObjectLayer, InsertAndDeleteKeepNetworkBindings)
{
    TMapPage page(nullptr);
    TMapObjects* layer = page.Layer(page.AddLayer());
    ASSERT_EQ(layer->Page(), &page);
    layer->Add(ObjectBitmap);
    layer->Add(ObjectPolyline);
    // The node hangs below a level of the same page that owns the layer, which is how the page can
    // reach it when the layer announces a change.
    TMapComms* level = page.CommLevels()->Layer(page.CommLevels()->Add());
    TMapComm* comm = level->CommObject(level->Add());
    TMapCommNode* node = comm->Node(comm->AddNode(10, 10));
    // The binding is a pair of indices, layer 0 and object 1, not a pointer. It therefore has to
    // be renumbered whenever objects before the bound one come or go.
    node->SetBinding(0, 1);
    TMapObject* bound = layer->Item(1);
    ASSERT_EQ(node->MapObject(), bound);

    // The bound object moves from index 1 to 2. With an unchanged binding the node would now find
    // the bitmap that slid into index 1.
    layer->Insert(0, ObjectSymbolRef);
    EXPECT_EQ(node->MapObject(), bound);
    layer->Delete(0);
    EXPECT_EQ(node->MapObject(), bound);
    layer->Insert(2, ObjectBitmap);  // after the bound object: nothing moves
    EXPECT_EQ(node->MapObject(), bound);
    // This removes the bound object itself, so the binding has to end instead of passing to the
    // bitmap that takes over index 1.
    layer->Delete(1);
    EXPECT_EQ(node->MapObject(), nullptr);
}

TEST(MapObjectLayer, UserParameters)
{
    TMapObjects layer;
    // The object exists before any parameter is added, so the checks on its values show that later
    // additions and deletions reach existing objects too.
    layer.Add(ObjectPolyline);
    TObjectParam* values = layer.Item(0)->Params();

    EXPECT_EQ(layer.AddUserParam("Caption", ParamString), 0);  // reserved name
    EXPECT_EQ(layer.AddUserParam("", ParamString), 0);
    // 9 is not a parameter type. The refusal must leave nothing behind, because the next call adds
    // the same name successfully.
    EXPECT_EQ(layer.AddUserParam("Depth", 9), 0);
    EXPECT_EQ(layer.AddUserParam("Depth", ParamDecimal), 1);
    // Names are unique whatever the type, so a second Depth is refused even as an integer.
    EXPECT_EQ(layer.AddUserParam("Depth", ParamInteger), 0);
    EXPECT_EQ(layer.AddUserParam("Kind", ParamInteger), 1);
    // User ids are handed out from 100000 upwards in the order of adding.
    EXPECT_EQ(layer.ObjectDescriptors()->FindById(100000)->Name(), "Depth");
    EXPECT_EQ(layer.ObjectDescriptors()->FindById(100001)->Name(), "Kind");
    EXPECT_EQ(values->TypeOf(100001), ParamInteger);
    EXPECT_EQ(values->Count(), 6);

    EXPECT_EQ(layer.DeleteUserParam("Caption"), 0);  // id 2 is below the user range
    EXPECT_EQ(layer.DeleteUserParam("Nothing"), 0);
    EXPECT_EQ(layer.DeleteUserParam("Depth"), 1);
    // Deleting a descriptor also takes its value out of the objects of the layer, not just out of
    // the descriptor list.
    EXPECT_EQ(values->IndexOfId(100000), -1);
    EXPECT_EQ(layer.ObjectDescriptors()->FindById(100000), nullptr);
    EXPECT_EQ(layer.AddUserParam("Width", ParamInteger), 1);  // the freed id is taken again
    EXPECT_EQ(layer.ObjectDescriptors()->FindById(100000)->Name(), "Width");

    // System ids can be added but not deleted by name.
    layer.AddParamWithId(1000000, "GUID", ParamString);
    // A second use of an id changes nothing: the name and type of the first call stay in force, as
    // the two checks below show.
    layer.AddParamWithId(1000000, "Other", ParamInteger);
    EXPECT_EQ(layer.ObjectDescriptors()->FindById(1000000)->Name(), "GUID");
    EXPECT_EQ(values->TypeOf(1000000), ParamString);
    EXPECT_EQ(layer.DeleteUserParam("GUID"), 0);
    // Ids up to 999999 that a file brought can be deleted.
    layer.AddParamWithId(999999, "Imported", ParamString);
    EXPECT_EQ(layer.DeleteUserParam("Imported"), 1);
}

TEST(MapObjectLayer, UserParameterTakesTheFirstFreeId)
{
    TMapObjects layer;
    layer.AddParamWithId(100000, "a", ParamInteger);
    layer.AddParamWithId(100001, "b", ParamInteger);
    layer.AddParamWithId(100003, "d", ParamInteger);
    // With 100000, 100001 and 100003 taken, the gap at 100002 is filled; the search does not
    // simply go one past the highest id.
    EXPECT_EQ(layer.AddUserParam("c", ParamInteger), 1);
    EXPECT_EQ(layer.ObjectDescriptors()->FindById(100002)->Name(), "c");
}

// ---- records -------------------------------------------------------------

TEST(MapObjectRecords, LayerWithEveryObjectTypeRoundTrips)
{
    Library library;
    TMapObjects layer(library.marks.Get());
    layer.SetVisible(false);
    layer.Params()->SetText(LayerParam::Name, "Streets");
    layer.AddUserParam("Depth", ParamDecimal);

    TMapObject* bitmap = layer.Item(layer.Add(ObjectBitmap));
    // A width of 33 just spills into a second word, so each of the 5 rows takes 2 words of 4
    // bytes, 40 bytes in all.
    std::vector<uint8_t> bits(2 * 4 * 5);
    // Steps of 7 modulo 256 do not repeat within 40 bytes, so a shifted row or a swapped byte
    // would show in the comparison.
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t(i * 7);
    bitmap->SetBitmap(33, 5, bits);
    bitmap->SetPosition(-100, 200);
    bitmap->SetColor(0x123456);
    bitmap->SetReserved(77);

    TMapObject* line = layer.Item(layer.Add(ObjectPolyline));
    for (TPoint p : {TPoint{1, 2}, TPoint{-30, 40}, TPoint{50, -60}}) line->AddTop(p.X, p.Y);
    // The low byte of the word is the line width, 5. The other three bytes must survive the round
    // trip as well, so the whole word is compared later.
    line->SetLineWord(int32_t(0x44332205));
    line->SetColorA(0x00FF00);
    line->SetMarkIndex(1);
    line->SetCaptionOrientation(900);
    line->Params()->SetText(MapObjectParam::Caption, "Main street");
    line->Params()->SetText(100000, "2.5");

    TMapObject* ref = layer.Item(layer.Add(ObjectSymbolRef));
    ref->SetPosition(5, 6);
    ref->SetMarkIndex(1);
    ref->SetColor(int32_t(0x010000FF));
    ref->SetConstSize(true);
    // 70000 - 65536 = 4464 is what the reader gets back.
    ref->SetCaptionSize(70000);  // only the low 16 bits are stored

    TMapObject* list = layer.Item(layer.Add(ObjectSymbolList));
    TMapMark* arrow = list->PictList()->Item(list->PictList()->Add());
    arrow->AddFigure(FigureLine, 0, 0, 20, 30, 0, 0, 0, 0, 0, 0, 2);
    arrow->Params()->SetText(MarkParam::Name, "Arrow");  // unnamed symbols are named on reading
    // Choosing symbol 0 also gives the list its size of 20 x 30, so this has to come after the
    // figure is added.
    list->SetColor(0);
    list->SetPosition(9, 9);
    list->SetCaptionColor(0xABCDEF);

    const std::vector<uint8_t> written = Bytes(layer);
    // The copy needs the same library, since the size of the symbol reference comes from the
    // library symbol it points to.
    TMapObjects copy(library.marks.Get());
    ASSERT_EQ(ReadLayer(copy, written), written.size());
    // Writing the copy again must give the same bytes, which also covers fields not checked singly
    // below, such as the caption orientation.
    EXPECT_EQ(Bytes(copy), written);

    ASSERT_EQ(copy.Count(), 4);
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(copy.Params()->GetText(LayerParam::Name), "Streets");
    const TMapObject* b = copy.Item(0);
    EXPECT_EQ(b->Box(), (TBox{-100, 200, 33, 5}));
    EXPECT_EQ(b->BitmapBits(), bitmap->BitmapBits());
    EXPECT_EQ(b->Reserved(), 77);
    const TMapObject* l = copy.Item(1);
    EXPECT_EQ(l->Tops(), line->Tops());
    // The box spans the vertices: x from -30 to 50 is 80 wide, y from -60 to 40 is 100 high.
    EXPECT_EQ(l->Box(), (TBox{-30, -60, 80, 100}));
    EXPECT_EQ(l->LineWidth(), 5);
    EXPECT_EQ(l->LineWord(), int32_t(0x44332205));
    EXPECT_EQ(l->Params()->GetText(MapObjectParam::Caption), "Main street");
    EXPECT_EQ(l->Params()->GetText(100000), "2.5");
    const TMapObject* r = copy.Item(2);
    EXPECT_EQ(r->PictIndex(), 1);
    EXPECT_EQ(r->Box(), (TBox{5, 6, 5, 7}));
    EXPECT_TRUE(r->ConstSize());
    EXPECT_EQ(r->CaptionSize(), 70000 & 0xFFFF);
    const TMapObject* s = copy.Item(3);
    EXPECT_EQ(s->PictIndex(), 0);
    EXPECT_EQ(s->Box(), (TBox{9, 9, 20, 30}));
    EXPECT_EQ(s->CaptionColor(), 0xABCDEF);
    EXPECT_EQ(s->PictList()->Item(0)->FiguresCount(), 1);
}

// A layer's own tables that carry the same descriptors share one list;
// a table whose descriptors change takes a copy of its own first.
TEST(MapObjectRecords, OwnTablesReadAlikeShareDescriptorsUntilOneChanges)
{
    Library library;
    TMapObjects layer(library.marks.Get());
    for (const char* name : {"First", "Second", "Third"}) {
        TMapMarks* table = layer.Item(layer.Add(ObjectSymbolList))->PictList();
        table->Item(table->Add())->Params()->SetText(MarkParam::Name, name);
    }
    // Only the third table gets an extra descriptor, so the first two stay alike and can share
    // while this one cannot.
    layer.Item(2)->PictList()->AddParamWithId(100000, "Height", ParamInteger);
    const std::vector<uint8_t> written = Bytes(layer);

    TMapObjects copy(library.marks.Get());
    ASSERT_EQ(ReadLayer(copy, written), written.size());
    TMapMarks* first = copy.Item(0)->PictList();
    TMapMarks* second = copy.Item(1)->PictList();
    TMapMarks* third = copy.Item(2)->PictList();
    // These compare pointers: the first two tables must hold the very same list, not merely equal
    // ones.
    EXPECT_EQ(first->Descriptors(), second->Descriptors());
    EXPECT_NE(third->Descriptors(), first->Descriptors());
    EXPECT_TRUE(third->Descriptors()->HasId(100000));
    // Sharing is a matter of memory only and must leave the written form unchanged.
    EXPECT_EQ(Bytes(copy), written);

    // Without a private copy taken first, this descriptor would also appear in the second table,
    // which holds the same list.
    first->AddParamWithId(100001, "Depth", ParamString);
    ASSERT_NE(first->Descriptors(), second->Descriptors());
    EXPECT_TRUE(first->Descriptors()->HasId(100001));
    EXPECT_FALSE(second->Descriptors()->HasId(100001));
    // The symbols of the changed table follow it to its copy, values and all.
    TObjectParam* values = first->Item(0)->Params();
    EXPECT_EQ(values->Descriptors(), first->Descriptors());
    EXPECT_EQ(values->GetText(MarkParam::Name), "First");
    EXPECT_GE(values->IndexOfId(100001), 0);
    // The three reserved values plus the new Depth make 4, while the symbol of the second table
    // keeps its 3.
    EXPECT_EQ(values->Count(), 4);
    EXPECT_EQ(second->Item(0)->Params()->GetText(MarkParam::Name), "Second");
    EXPECT_EQ(second->Item(0)->Params()->Count(), 3);
    EXPECT_EQ(second->Item(0)->Params()->Descriptors(), second->Descriptors());
}

TEST(MapObjectRecords, RecordLayouts)
{
    // The lengths the file format fixes: 52, 44 + 8n, 40 and 36 bytes before
    // the nested chunks.
    TMapObjects layer;
    // Empty bits still produce a full raster: 64 pixels are 2 words, so 3 rows store 2 * 4 * 3 =
    // 24 bytes.
    layer.Item(layer.Add(ObjectBitmap))->SetBitmap(64, 3, {});
    TMapObject* line = layer.Item(layer.Add(ObjectPolyline));
    line->AddTop(1, 1);
    line->AddTop(2, 2);
    layer.Add(ObjectSymbolRef);
    layer.Add(ObjectSymbolList);
    // The size of the parameter chunk is measured, not fixed. One object can stand for the four
    // because they all carry the same untouched values.
    const size_t values = [&] {
        ByteWriter out;
        layer.Item(0)->Params()->Write(out);
        return out.Pos();
    }();
    const size_t table = [&] {
        ByteWriter out;
        layer.Item(3)->PictList()->Write(out);
        return out.Pos();
    }();
    const size_t expected[] = {52 + 2 * 4 * 3 + values, 44 + 16 + values, 40 + values, 36 + table + values};
    for (int i = 0; i < 4; ++i) {
        ByteWriter out;
        layer.Item(i)->Write(out);
        uint32_t length = 0;
        // The length follows the 4-byte tag and does not count the 8 bytes of the header.
        std::memcpy(&length, out.Bytes().data() + 4, 4);
        EXPECT_EQ(length, expected[i]) << i;
    }
}

// ---- damaged records -----------------------------------------------------

// A record of any tag made of 32-bit words.
std::vector<uint8_t> Record(uint32_t tag, std::initializer_list<int32_t> words)
{
    // The length always matches the words given, so the damage in these records lies in the tag or
    // in the contents, and a reader can still step to the next record.
    ByteWriter out;
    out.WriteU32(tag);
    out.WriteU32(uint32_t(words.size() * 4));
    for (int32_t w : words) out.WriteI32(w);
    return out.TakeBytes();
}

// A valid line from (1,1) to (4,5) that follows each damaged record, to show
// that reading goes on after it.
std::vector<uint8_t> GoodLine()
{
    TMapObjects scratch;
    TMapObject* line = scratch.Item(scratch.Add(ObjectPolyline));
    line->AddTop(1, 1);
    line->AddTop(4, 5);
    ByteWriter out;
    line->Write(out);
    return out.TakeBytes();
}

// An empty layer chunk with the given records appended and its length patched.
std::vector<uint8_t> LayerWith(const std::vector<std::vector<uint8_t>>& records)
{
    TMapObjects empty;
    // The object records close the layer chunk, so they can be appended to an empty layer. The
    // length at offset 4 must then grow with them, less the 8 header bytes, or the reader would
    // stop before them.
    std::vector<uint8_t> bytes = Bytes(empty);
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    const uint32_t length = uint32_t(bytes.size() - 8);
    std::memcpy(bytes.data() + 4, &length, 4);
    return bytes;
}

TEST(MapObjectRecords, DamagedRecordsAreContained)
{
    const int32_t big = 0x7FFFFFFF;
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        // A record that cannot be understood still yields an object of a definite type, so the
        // objects after it keep their indices.
        int32_t type;
        // Fixed fields that were read completely are kept even when the raster is rejected, down
        // to negative or huge sizes. A record that ends within its fixed fields leaves an empty
        // box.
        TBox box;
        // The stored words times rows must fit into the record. One word by 2 rows needs 8 bytes
        // but only 4 follow, so no bits are kept; with two factors of 0x7FFFFFFF the product must
        // not wrap round to something small.
        size_t bitmapBytes;
        // The vertex count is the last of the 11 fixed words. A count of 2 would need 16 bytes
        // after it, but only one pair of 8 follows, so the list stays empty rather than keeping
        // the first vertex.
        int tops;
    } cases[] = {
        {"unknown tag", Record(0x00040009, {1, 2, 3}), ObjectBitmap, {}, 0, 0},
        {"other polyline tag", Record(0x00090002, {1, 2, 3}), ObjectPolyline, {}, 0, 0},
        {"empty payload", Record(ObjectTag::Polyline, {}), ObjectPolyline, {}, 0, 0},
        {"short fixed fields", Record(ObjectTag::SymbolRef, {0, 5, 6}), ObjectSymbolRef, {}, 0, 0},
        {"huge vertex count", Record(ObjectTag::Polyline, {0, 0, 0, 0, 0, 0, 0, 0, -1, 1, big, 1, 2}),
         ObjectPolyline, {}, 0, 0},
        {"negative vertex count", Record(ObjectTag::Polyline, {0, 0, 0, 0, 0, 0, 0, 0, -1, 1, -2, 1, 2}),
         ObjectPolyline, {}, 0, 0},
        {"vertex count one too many", Record(ObjectTag::Polyline, {0, 0, 0, 0, 0, 0, 0, 0, -1, 1, 2, 7, 8}),
         ObjectPolyline, {}, 0, 0},
        {"stored bits overflow", Record(ObjectTag::Bitmap, {0, 1, 2, 32, 1, big, big, 0, 0, 0, 0, 0, 0}),
         ObjectBitmap, {1, 2, 32, 1}, 0, 0},
        {"huge size, no bits", Record(ObjectTag::Bitmap, {0, 0, 0, big, big, 0, 0, 0, 0, 0, 0, 0, 0}),
         ObjectBitmap, {0, 0, big, big}, 0, 0},
        {"negative size", Record(ObjectTag::Bitmap, {0, 0, 0, -32, -5, 1, 1, 0, 0, 0, 0, 0, 0, -1}),
         ObjectBitmap, {0, 0, -32, -5}, 0, 0},
        {"stored rows beyond the record", Record(ObjectTag::Bitmap, {0, 0, 0, 32, 2, 1, 2, 0, 0, 0, 0, 0, 0, -1}),
         ObjectBitmap, {0, 0, 32, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        TMapObjects layer;
        const std::vector<uint8_t> bytes = LayerWith({c.record, GoodLine()});
        ASSERT_EQ(ReadLayer(layer, bytes), bytes.size()) << c.name;
        ASSERT_EQ(layer.Count(), 2) << c.name;
        const TMapObject* damaged = layer.Item(0);
        EXPECT_EQ(damaged->Type(), c.type) << c.name;
        EXPECT_EQ(damaged->Box(), c.box) << c.name;
        EXPECT_EQ(damaged->BitmapBits().size(), c.bitmapBytes) << c.name;
        EXPECT_EQ(damaged->TopsCount(), c.tops) << c.name;
        // These records carry no readable parameter chunk, yet the object must have a value for
        // each reserved descriptor.
        EXPECT_EQ(damaged->Params()->Count(), 4) << c.name;
        EXPECT_EQ(layer.Item(1)->Tops(), (std::vector<TPoint>{{1, 1}, {4, 5}})) << c.name;
    }
}

// A symbol list whose record gives no whole table still has the reserved
// descriptors of a new table.
TEST(MapObjectRecords, DamagedSymbolListKeepsTheReservedDescriptors)
{
    const uint32_t otherTag = 0x00990001;
    // The fixed part of a symbol list is 9 words or 36 bytes. The cases end inside it, announce a
    // table of 400 bytes that does not follow, put a different chunk in its place, or change the
    // record tag.
    const struct Case {
        const char* name;
        std::vector<uint8_t> record;
    } cases[] = {
        {"short fixed fields", Record(ObjectTag::SymbolList, {0, 5})},
        {"table past the record", Record(ObjectTag::SymbolList, {0, 1, 2, 0, 0, 0, 0, 0, 0, int32_t(MarkTag::Table), 400})},
        {"other chunk for the table", Record(ObjectTag::SymbolList, {0, 1, 2, 0, 0, 0, 0, 0, 0, int32_t(otherTag), 0})},
        {"other record tag", Record(0x00940004, {0, 1, 2})},
    };
    for (const Case& c : cases) {
        TMapObjects layer;
        // The damaged list in front makes the tested one the second own table of the layer, the
        // position in which descriptors can be shared with an earlier table.
        const std::vector<uint8_t> bytes = LayerWith({Record(ObjectTag::SymbolList, {0, 5}), c.record, GoodLine()});
        ASSERT_EQ(ReadLayer(layer, bytes), bytes.size()) << c.name;
        ASSERT_EQ(layer.Count(), 3) << c.name;
        ASSERT_EQ(layer.Item(1)->Type(), ObjectSymbolList) << c.name;
        const TParams* descriptors = layer.Item(1)->PictList()->Descriptors();
        ASSERT_EQ(descriptors->Count(), 3) << c.name;
        for (int32_t id : {MarkParam::Key, MarkParam::Name, MarkParam::Caption})
            EXPECT_TRUE(descriptors->HasId(id)) << c.name << " " << id;
        // The table must be usable as well as present: it starts empty, so the first symbol gets
        // index 0, and it carries values for the three reserved descriptors.
        EXPECT_EQ(layer.Item(1)->PictList()->Add(), 0) << c.name;
        EXPECT_EQ(layer.Item(1)->PictList()->Item(0)->Params()->Count(), 3) << c.name;
    }
}

TEST(MapObjectRecords, BitmapWithDisagreeingStoredLayoutKeepsTheOverlap)
{
    // Width 40 needs 2 words per row; the record stores 3 words by 1 row.
    const std::vector<uint8_t> record =
        Record(ObjectTag::Bitmap, {0, 0, 0, 40, 1, 3, 1, 0, 0, 0, 0, 0, 0, int32_t(0xFFFFFF80), -1, 0x55});
    TMapObjects layer;
    const std::vector<uint8_t> bytes = LayerWith({record, GoodLine()});
    ASSERT_EQ(ReadLayer(layer, bytes), bytes.size());
    const TMapObject* b = layer.Item(0);
    // The layout in memory follows the width and height, not the stored counts, so later pixel
    // access can rely on it.
    EXPECT_EQ(b->BitmapWordsPerRow(), 2);
    EXPECT_EQ(b->BitmapRows(), 1);
    // The first two of the three stored words are kept, lowest byte first, so 0xFFFFFF80 begins
    // with 0x80. The surplus word 0x55 is dropped.
    EXPECT_EQ(b->BitmapBits(), (std::vector<uint8_t>{0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(b->BitmapPixel(0, 0));
    EXPECT_EQ(layer.Item(1)->TopsCount(), 2);

    // Stored 1 word by 3 rows: under width 32 and height 2 the first two rows
    // arrive; under width 40 the record carries too few bytes for any raster.
    const std::vector<uint8_t> taller =
        Record(ObjectTag::Bitmap, {0, 0, 0, 32, 2, 1, 3, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33});
    const std::vector<uint8_t> wider =
        Record(ObjectTag::Bitmap, {0, 0, 0, 40, 2, 1, 3, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33});
    TMapObjects other;
    const std::vector<uint8_t> otherBytes = LayerWith({taller, wider, GoodLine()});
    ASSERT_EQ(ReadLayer(other, otherBytes), otherBytes.size());
    ASSERT_EQ(other.Count(), 3);
    EXPECT_EQ(other.Item(0)->BitmapBits(), (std::vector<uint8_t>{0x11, 0, 0, 0, 0x22, 0, 0, 0}));
    // Width 40 and height 2 need 2 words by 2 rows, 16 bytes, but the record stores 3 words or 12
    // bytes. The raster is dropped while the box stays.
    EXPECT_EQ(other.Item(1)->BitmapBits().size(), 0u);
    EXPECT_EQ(other.Item(1)->BitmapWordsPerRow(), 0);
    EXPECT_EQ(other.Item(1)->Box(), (TBox{0, 0, 40, 2}));
    EXPECT_EQ(other.Item(2)->TopsCount(), 2);
}

TEST(MapObjectRecords, LayerLevelDamage)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t result;
        int objects;
    };
    std::vector<uint8_t> good = LayerWith({GoodLine(), GoodLine()});
    std::vector<uint8_t> cut = good;
    // The length still announces the missing byte, so the chunk does not fit the buffer. It is
    // refused as a whole, with result 0 and not even the intact first line.
    cut.resize(cut.size() - 1);
    // A record whose length runs past the layer ends the list there.
    std::vector<uint8_t> overlong = LayerWith({GoodLine(), Record(ObjectTag::Polyline, {0, 0})});
    // The last record is 16 bytes long, so its length field starts 12 bytes before the end.
    // Changing 8 to 0x40 makes it claim 64 bytes where 8 remain.
    overlong[overlong.size() - 12] = 0x40;
    std::vector<uint8_t> hidden = good;
    hidden[8] = 2;  // a visible word of 2 reads as hidden
    std::vector<uint8_t> tail = LayerWith({GoodLine(), {1, 2, 3}});  // fewer bytes than a header
    std::vector<uint8_t> otherTag = good;
    // This alters the upper half of the layer's tag. The length is still sound, so the chunk is
    // stepped over and its full size returned, without any objects.
    otherTag[2] = 9;
    const Case cases[] = {
        {"intact", good, good.size(), 2},
        {"cut by a byte", cut, 0, 0},
        {"overlong record", overlong, overlong.size(), 1},
        {"trailing bytes", tail, tail.size(), 1},
        {"other tag", otherTag, otherTag.size(), 0},
    };
    for (const Case& c : cases) {
        TMapObjects layer;
        // An object already in the layer shows that reading replaces the contents. Even the
        // refused chunk leaves 0 objects, not this one.
        layer.Add(ObjectBitmap);
        EXPECT_EQ(ReadLayer(layer, c.bytes), c.result) << c.name;
        EXPECT_EQ(layer.Count(), c.objects) << c.name;
    }
    TMapObjects layer;
    ReadLayer(layer, hidden);
    EXPECT_FALSE(layer.Visible());
    EXPECT_EQ(layer.Count(), 2);
}

}  // namespace
}  // namespace kartolo
