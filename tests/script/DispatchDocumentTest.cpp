// The document, its pages, a page and a page's layer list through IDispatch.

#include <gtest/gtest.h>

#include "model/MapMarks.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "script/DispatchRows.h"
#include "script/MapStructure.h"
#include "support/CapturedMessages.h"
#include "support/MapFixtures.h"

namespace kartolo::test {
namespace {

// Exercises the upper part of the model through IDispatch: the document, its page list, one page
// and the levels object that the page makes for a script. Expected values come from calling the
// same model in C++, so the tests check the dispatch layer's argument handling and results rather
// than the geometry itself. Calls with several outputs answer with a structure, whose members are
// then read by name. Each test starts from a new two-page document and works on its first page
// through a plain pointer, which is valid just as long as something still holds that page.
class DispatchDocument : public ::testing::Test {
protected:
    Ref<TMapDocument> doc = MakeFullDocument();
    // Initialized from doc, so it has to stay declared after it.
    TMapPage* page = doc->Pages()->Page(0);
};

TEST_F(DispatchDocument, DocumentMembers)
{
    CapturedMessages messages;
    // Using the wrong kind of access gives the same status as a wrong number of arguments: Pages
    // called as a method or written to is refused exactly like Pages read with an index.
    RunRows(doc.get(), {
        {u"CommMarks", G, {}, S_OK, IsObject(doc->CommMarks())},
        {u"MapMarks", G, {}, S_OK, IsObject(doc->MapMarks())},
        {u"Pages", G, {}, S_OK, IsObject(doc->Pages())},
        {u"Params", G, {}, S_OK, IsObject(doc->Params())},
        {u"Pages", M, {}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Pages", G, {I4(0)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Pages", P, {I4(0)}, DISP_E_BADPARAMCOUNT, Untouched()},
        // A file name that is not a string does nothing and answers nothing.
        {u"Open", M, {I4(5)}, S_OK, Untouched()},
        {u"Open", M, {}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Open", M, {Text("/nonexistent/map.zcm")}, S_OK, IsInt(OpenCannotOpen)},
        // The document answers unknown ids with null, not integer 0.
        {u"pages", G, {}, S_OK, IsNull()},
        {u"NoSuchMember", M, {I4(1), I4(2)}, S_OK, IsNull()},
    });
    // Three Open rows ran but just one message came out, from the path that does not exist. The
    // numeric argument and the missing argument are turned away silently.
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Ошибка открытия файла"});
    EXPECT_EQ(doc->Pages()->Count(), 2);  // a failed open keeps the map
}

TEST_F(DispatchDocument, OpenReadsTheFileIntoThisDocument)
{
    std::string path = WriteTempFile("dispatch-open.zcm", FullMapBytes());
    auto fresh = TMapDocument::Create();
    // Starting without pages makes the later count of 2 proof that the file's contents arrived in
    // this very object.
    ASSERT_EQ(fresh->Pages()->Count(), 0);
    EXPECT_EQ(Call(fresh.get(), u"Open", {Text(path)}), I4(OpenOk));
    EXPECT_EQ(fresh->Pages()->Count(), 2);
}

TEST_F(DispatchDocument, PagesMembers)
{
    TMapPages* pages = doc->Pages();
    // Text is treated differently by place: as a written value it is ignored with S_OK, but as an
    // index it is a type mismatch. Add appends at index 2 and Delete of page 0 moves that page to
    // index 1. Visible is no member of the page list and reads as integer 0.
    RunRows(pages, {
        {u"Count", G, {}, S_OK, IsInt(2)},
        {u"CurrentPage", G, {}, S_OK, IsInt(1)},
        {u"CurrentPage", P, {I4(0)}, S_OK, IsInt(0)},
        // A written value that does not convert is ignored, without an error.
        {u"CurrentPage", P, {Text("1")}, S_OK, IsInt(0)},
        {u"CurrentPage", G, {I4(0)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Page", G, {I4(1)}, S_OK, IsObject(pages->Page(1))},
        {u"Page", G, {I4(2)}, S_OK, IsNull()},
        {u"Page", G, {Text("0")}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"Page", G, {}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Add", M, {I4(637103200)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Add", M, {I4(637103200), I4(25)}, S_OK, IsInt(2)},
        {u"Count", G, {}, S_OK, IsInt(3)},
        {u"Delete", M, {I4(0)}, S_OK, IsNull()},
        {u"Delete", M, {Variant::Null()}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"Count", G, {}, S_OK, IsInt(2)},
        {u"Visible", G, {}, S_OK, IsInt(0)},
    });
    // The 25 given to Add marks the new page, so this also confirms which page was deleted.
    EXPECT_EQ(pages->Page(1)->Discret(), 25);
}

TEST_F(DispatchDocument, PageMembers)
{
    // Both expectations are taken before the rows change Scale to 150 and move the view. The
    // coordinate rows run after those changes and must still match, so the conversions may not
    // depend on either. The casts to float give the same narrowing that the doubles in the rows go
    // through.
    TPoint geo = page->GeoToLinearCoord(float(-55.75), float(37.61));
    TGeoPoint back = page->LinearToGeoCoord(1000, 2000);
    // Real numbers lose their fraction instead of being rounded: 150.7 is stored as scale 150, and
    // 2000.9 must give the same longitude as 2000. A refused SetViewCoord still reports the
    // mismatch although its first argument was good.
    RunRows(page, {
        {u"BGColor", G, {}, S_OK, IsInt(TMapPage::DefaultBGColor)},
        {u"BGColor", P, {I4(0x123456)}, S_OK, IsInt(0x123456)},
        {u"Communications", G, {}, S_OK, IsObject(page->CommLevels())},
        {u"Discret", G, {}, S_OK, IsInt(50)},
        {u"Discret", P, {I4(10)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Radius", G, {}, S_OK, IsInt(page->Radius())},
        {u"Map", G, {}, S_OK, IsNewObject()},
        {u"Params", G, {}, S_OK, IsObject(page->Params())},
        {u"Scale", G, {}, S_OK, IsInt(100)},
        // A string is not converted: the scale stays, the call succeeds.
        {u"Scale", P, {Text("200")}, S_OK, IsInt(100)},
        {u"Scale", P, {R8(150.7)}, S_OK, IsInt(150)},
        {u"GetSize", M, {Variant(), Variant(), Variant(), Variant()}, S_OK, IsNewObject()},
        {u"GetSize", M, {}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"SetViewCoord", M, {I4(10), I4(20)}, S_OK, IsNull()},
        {u"SetViewCoord", M, {I4(10), Text("20")}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"GetViewCoord", M, {Variant(), Variant()}, S_OK, IsNewObject()},
        {u"GeoToLinearCoord", M, {R8(-55.75), R8(37.61), Variant(), Variant()}, S_OK, IsNewObject()},
        {u"GeoToLinearCoord", M, {R8(-55.75), R8(37.61), Variant()}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"LinearToGeoCoord", M, {I4(1000), I4(2000), Variant(), Variant()}, S_OK, IsNewObject()},
        {u"GetXCoord", M, {R8(-55.75), R8(37.61)}, S_OK, IsInt(geo.X)},
        {u"GetYCoord", M, {R8(-55.75), Variant::Single(37.61f)}, S_OK, IsInt(geo.Y)},
        {u"GetXCoord", M, {Text("-55.75"), R8(37.61)}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"GetLatitude", M, {I4(1000), I4(2000)}, S_OK, Is(R8(back.Lat))},
        {u"GetLongitude", M, {Variant::Int16(1000), R8(2000.9)}, S_OK, Is(R8(back.Lon))},
        {u"Count", G, {}, S_OK, IsInt(0)},
    });
    EXPECT_EQ(page->BGColor(), 0x123456);
    EXPECT_EQ(page->Scale(), 150);
}

TEST_F(DispatchDocument, SingleCoordinatesWithoutAResultSlotDoNothing)
{
    for (const char16_t* name : {u"GetXCoord", u"GetYCoord", u"GetLatitude", u"GetLongitude"}) {
        // Not even the arguments are looked at.
        TInvokeResult r = Invoke(page, name, M, {Text("x"), Text("y")}, false);
        // With a result slot the same text arguments would be a type mismatch, as the GetXCoord
        // row in PageMembers shows. S_OK and the unchanged marker in ArgErr therefore prove that
        // the call ended before any conversion.
        EXPECT_EQ(r.Status, S_OK) << Utf16ToUtf8(name);
        EXPECT_EQ(r.ArgErr, ArgErrMarker);
    }
    // The other methods do their work without one.
    EXPECT_EQ(Invoke(page, u"SetViewCoord", M, {I4(7), I4(9)}, false).Status, S_OK);
    // The view is the effect of the call, not its answer, so it has to change even when nobody
    // takes a result.
    EXPECT_EQ(page->GetViewCoord(), (TPoint{7, 9}));
}

TEST_F(DispatchDocument, StructuresCarryTheOutputsInTheirOrder)
{
    page->SetViewCoord(30, 40);
    Variant view = Call(page, u"GetViewCoord", {Variant(), Variant()});
    // A borrowed pointer: view owns the reference, so s may be used just while view is alive.
    IDispatch* s = view.DispatchValue();
    ASSERT_NE(s, nullptr);
    // Member ids are positions in the structure, starting at 0, and the lookup ignores letter
    // case, unlike the lookup on the page itself.
    EXPECT_EQ(IdOf(s, u"XCoord"), 0);
    EXPECT_EQ(IdOf(s, u"ycoord"), 1);
    EXPECT_EQ(Get(s, u"XCoord"), I4(30));
    EXPECT_EQ(Get(s, u"YCoord"), I4(40));

    TBox box = page->GetSize();
    Variant size = Call(page, u"GetSize", {Variant(), Variant(), Variant(), Variant()});
    std::vector<Variant> values;
    // Reading by name and comparing the whole list shows a swapped pair, such as Width in the
    // place of Height, at once.
    for (const char16_t* name : {u"X", u"Y", u"Width", u"Height"}) values.push_back(Get(size.DispatchValue(), name));
    EXPECT_EQ(values, (std::vector<Variant>{I4(box.X), I4(box.Y), I4(box.Width), I4(box.Height)}));

    TGeoPoint geo = page->LinearToGeoCoord(500, 300);
    Variant lat = Call(page, u"LinearToGeoCoord", {I4(500), I4(300), Variant(), Variant()});
    EXPECT_EQ(Get(lat.DispatchValue(), u"Lat"), R8(geo.Lat));
    EXPECT_EQ(Get(lat.DispatchValue(), u"Lon"), R8(geo.Lon));

    // Both -55.5 and 37.5 are exact in float, so the doubles passed below lose nothing when
    // narrowed and the results can be compared for equality.
    TPoint linear = page->GeoToLinearCoord(-55.5f, 37.5f);
    Variant xy = Call(page, u"GeoToLinearCoord", {R8(-55.5), R8(37.5), Variant(), Variant()});
    EXPECT_EQ(Get(xy.DispatchValue(), u"X"), I4(linear.X));
    EXPECT_EQ(Get(xy.DispatchValue(), u"Y"), I4(linear.Y));
}

TEST_F(DispatchDocument, LevelsOverThePageLayers)
{
    // Taken before Map is read, as the levels object made by that read holds the page.
    int32_t pageRefs = page->RefCount();
    {
        Variant map = Get(page, u"Map");
        IDispatch* levels = map.DispatchValue();
        ASSERT_NE(levels, nullptr);
        // The caller holds the only reference; the levels hold the page.
        EXPECT_EQ(page->RefCount(), pageRefs + 1);
        // The first object is still alive, so a different address proves a second object. The
        // temporary ends with this statement and gives its hold on the page back.
        EXPECT_NE(Get(page, u"Map").DispatchValue(), levels);  // a new one for every read
        // Insert at 0 moves the layer added at index 2 to index 3, which is the one Delete
        // removes. The count goes 2, 3, 4, 3.
        RunRows(levels, {
            {u"Count", G, {}, S_OK, IsInt(2)},
            {u"Layer", G, {I4(1)}, S_OK, IsObject(page->Layer(1))},
            {u"Layer", G, {I4(2)}, S_OK, IsNull()},
            {u"Add", M, {}, S_OK, IsInt(2)},
            {u"Add", M, {I4(1)}, DISP_E_BADPARAMCOUNT, Untouched()},
            {u"Insert", M, {I4(0)}, S_OK, IsNull()},
            {u"Delete", M, {I4(3)}, S_OK, IsNull()},
            {u"Count", G, {}, S_OK, IsInt(3)},
            {u"count", G, {}, S_OK, IsInt(0)},
        });
        // The page outlives its document's hold while the script keeps the levels.
        doc->Pages()->Delete(0);
        // The page is now kept alive through map, so neither page nor levels may be used once this
        // block ends.
        EXPECT_EQ(Get(levels, u"Count"), I4(3));
    }
}

}  // namespace
}  // namespace kartolo::test
