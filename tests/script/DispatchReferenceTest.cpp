// Reference counting across the dispatch boundary: everything a host is
// handed carries its own reference, and giving it all back leaves every
// model object with the count it had.

#include <gtest/gtest.h>

#include <filesystem>

#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "script/DispatchWalk.h"
#include "support/MapFixtures.h"

namespace kartolo::test {
namespace {

// The full fixture map plus a small network, so that every class is met.
Ref<TMapDocument> WalkedMap()
{
    Ref<TMapDocument> doc = MakeFullDocument();
    TMapPage* page = doc->Pages()->Page(0);
    TMapCommLevels* levels = page->CommLevels();
    TMapComms* level = levels->Layer(levels->Add());
    // The lines share the point (100, 0), the same layout that gives a node one link in the
    // network tests.
    for (auto [x1, y1, x2, y2] : {std::tuple{0, 0, 100, 0}, {100, 0, 100, 100}}) {
        TMapComm* line = level->CommObject(level->Add());
        line->AddNode(x1, y1);
        line->AddNode(x2, y2);
    }
    // Ties the node to object 0 of layer 0, so that a bound node occurs in the map as well.
    level->CommObject(0)->Node(0)->SetBinding(0, 0);
    return doc;
}

TEST(DispatchReferences, AWalkOverTheWholeMapGivesEveryReferenceBack)
{
    Ref<TMapDocument> doc = WalkedMap();
    // The census gives a count for each object, so comparing two of them finds a lost or extra
    // reference on any object it covers, even where the total would balance.
    auto before = ReferenceCensus(*doc);
    // The lower limits here and on the walker keep the test from passing on an almost empty map.
    ASSERT_GT(before.size(), 50u);
    {
        TDispatchWalker walker;
        walker.Document(doc.get());
        EXPECT_GT(walker.ObjectsReceived(), 60);
        // While the host holds them, the objects it was handed count it.
        auto during = ReferenceCensus(*doc);
        EXPECT_GT(during.at(doc->Pages()->Page(0)), before.at(doc->Pages()->Page(0)));
        EXPECT_GT(during.at(doc->MapMarks()), before.at(doc->MapMarks()));
        // The references are given back explicitly because the comparison happens while the walker
        // is still in scope.
        walker.Release();
        EXPECT_EQ(ReferenceCensus(*doc), before);
    }
    // What remains is the reference held by doc itself.
    EXPECT_EQ(doc->RefCount(), 1);
}

// The demo city that the build makes beside the tests (build/samples).
std::string DemoMapPath()
{
    std::error_code error;
    // On Linux this link names the running program. For build/tests/x the path below becomes
    // build/samples/demo.zcm. Errors give an empty path, which the caller takes as a reason to
    // skip.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    auto path = exe.parent_path().parent_path() / "samples" / "demo.zcm";
    return std::filesystem::exists(path, error) ? path.string() : std::string();
}

TEST(DispatchReferences, AWalkOverTheDemoCityGivesEveryReferenceBack)
{
    std::string path = DemoMapPath();
    if (path.empty()) GTEST_SKIP() << "the build has not made the demo city";
    Ref<TMapDocument> doc = TMapDocument::Create();
    ASSERT_EQ(doc->Open(path), OpenOk);
    auto before = ReferenceCensus(*doc);
    TDispatchWalker walker;
    walker.Document(doc.get());
    EXPECT_GT(walker.ObjectsReceived(), 1000);
    walker.Release();
    EXPECT_EQ(ReferenceCensus(*doc), before);
    EXPECT_EQ(doc->RefCount(), 1);
}

TEST(DispatchReferences, QueryInterfaceAnswersTheDispatchAndBaseIdsOnly)
{
    Ref<TMapDocument> doc = WalkedMap();
    TMapObjects* layer = doc->Pages()->Page(0)->Layer(0);
    void* out = nullptr;
    EXPECT_EQ(layer->QueryInterface(IID_IDispatch, &out), S_OK);
    EXPECT_EQ(out, static_cast<IDispatch*>(layer));
    // A successful query adds one reference, so the two queries take the count from 1 to 3 and
    // need the two releases below.
    EXPECT_EQ(layer->RefCount(), 2);
    EXPECT_EQ(layer->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(layer->RefCount(), 3);
    EXPECT_EQ(layer->Release(), 2u);
    EXPECT_EQ(layer->Release(), 1u);
    // Any non-null value will do: it makes visible that a failed query writes null instead of
    // leaving the pointer alone.
    out = &out;
    EXPECT_EQ(layer->QueryInterface(TGuid::NewGuid(), &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(layer->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
    // Neither failed query may have taken a reference.
    EXPECT_EQ(layer->RefCount(), 1);

    // Starts at 7 so that the 0 below must have been written by the call.
    uint32_t count = 7;
    EXPECT_EQ(layer->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST(DispatchReferences, AnElementKeptByAHostOutlivesItsContainer)
{
    Ref<TMapDocument> doc = WalkedMap();
    TMapObjects* layer = doc->Pages()->Page(0)->Layer(0);
    Variant kept = Get(layer, u"MapObject", {I4(0)});
    // Takes away the layer's hold, so the reference inside kept is what the next call relies on.
    Call(layer, u"Delete", {I4(0)});
    ASSERT_NE(kept.DispatchValue(), nullptr);
    EXPECT_EQ(Get(kept.DispatchValue(), u"TopsCount"), I4(3));
    EXPECT_EQ(Get(layer, u"Count"), I4(4));
}

TEST(DispatchReferences, NoResultSlotMeansNoReference)
{
    Ref<TMapDocument> doc = WalkedMap();
    TMapPage* page = doc->Pages()->Page(0);
    // A levels object left over from Map would still hold the page and show up as a higher count
    // for it.
    auto before = ReferenceCensus(*doc);
    for (const char16_t* name : {u"Map", u"Communications", u"Params"})
        EXPECT_EQ(Invoke(page, name, DISPATCH_PROPERTYGET, {}, false).Status, S_OK);
    EXPECT_EQ(Invoke(page, u"GetSize", DISPATCH_METHOD, {Variant(), Variant(), Variant(), Variant()}, false).Status,
              S_OK);
    // An existing element is handed out here, not a new object, so a reference taken without a
    // receiver would stay on the street.
    EXPECT_EQ(Invoke(page->Layer(0), u"MapObject", DISPATCH_PROPERTYGET, {I4(0)}, false).Status, S_OK);
    EXPECT_EQ(ReferenceCensus(*doc), before);
}

}  // namespace
}  // namespace kartolo::test
