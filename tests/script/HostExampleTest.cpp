// The example host of docs/host-api.md, kept compiling and working here.
// Keep the two copies the same.

#include <gtest/gtest.h>

#include <sstream>

#include "support/MapFixtures.h"

// ---- as in docs/host-api.md ------------------------------------------------
#include <iostream>
#include <string>
#include <vector>

#include "base/Automation.h"
#include "model/MapDocument.h"

using namespace kartolo;

// Looks the name up, then invokes it; arguments in script order.
Variant Invoke(IDispatch* object, const std::u16string& name, uint16_t flags, std::vector<Variant> args = {})
{
    const char16_t* names[] = {name.c_str()};
    // Gives the id a defined value, since the status of the lookup is not examined before the id
    // is used.
    DISPID id = DISPID_UNKNOWN;
    object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    // For GetTopCoord the script order {0, empty, empty} becomes {empty, empty, 0}, so the vertex
    // index ends up last in the array.
    DispParams params{{args.rbegin(), args.rend()}};  // the last argument first
    Variant result;
    uint32_t argErr = 0;
    HRESULT hr = object->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, &argErr);
    // A failure is reported but not thrown, and the caller still receives the result variant.
    if (hr != S_OK) std::cerr << "call failed, argument " << argErr << "\n";
    return result;
}

Variant Get(IDispatch* object, const std::u16string& name, std::vector<Variant> args = {})
{
    return Invoke(object, name, DISPATCH_PROPERTYGET, std::move(args));
}

// Goes from the pages to their layers and from each layer to the first vertex of its first object.
// Each object is kept in a named Variant while raw pointers taken from it are in use, and its
// reference is dropped at the end of the enclosing scope.
void PrintMap(IDispatch* doc, std::ostream& out)
{
    Variant pages = Get(doc, u"Pages");  // holds one reference until it goes
    int32_t pageCount = int32_t(Get(pages.DispatchValue(), u"Count").IntValue());
    for (int32_t p = 0; p < pageCount; ++p) {
        Variant page = Get(pages.DispatchValue(), u"Page", {Variant::Int32(p)});
        Variant params = Get(page.DispatchValue(), u"Params");
        // The parameter is picked by its name here, where an id would also be possible.
        Variant name = Get(params.DispatchValue(), u"Value", {Variant::String(u"PageName")});
        Variant layers = Get(page.DispatchValue(), u"Map");  // made for us: ours alone
        int32_t layerCount = int32_t(Get(layers.DispatchValue(), u"Count").IntValue());
        out << "page " << p << " \"" << Utf16ToUtf8(name.StringValue()) << "\": " << layerCount << " layers\n";
        for (int32_t l = 0; l < layerCount; ++l) {
            Variant layer = Get(layers.DispatchValue(), u"Layer", {Variant::Int32(l)});
            Variant count = Get(layer.DispatchValue(), u"Count");
            out << "  layer " << l << ": " << count.IntValue() << " objects\n";
            // An empty layer has no object 0 to ask for. Its line with the count is already out,
            // so a layer without objects prints "0 objects" and no vertex.
            if (count.IntValue() == 0) continue;
            Variant first = Get(layer.DispatchValue(), u"MapObject", {Variant::Int32(0)});
            // GetTopCoord is called as a method, so it needs Invoke with its own flag instead of
            // Get.
            Variant top = Invoke(first.DispatchValue(), u"GetTopCoord", DISPATCH_METHOD,
                                 {Variant::Int32(0), Variant(), Variant()});
            out << "    first vertex " << Get(top.DispatchValue(), u"X").IntValue() << ", "
                << Get(top.DispatchValue(), u"Y").IntValue() << "\n";
        }
    }
}

// Returns 1 if the map does not open and 0 after printing. The Ref owns the document for the whole
// call; PrintMap only borrows the pointer.
int RunHost(const char* path)
{
    Ref<TMapDocument> doc = TMapDocument::Create();
    if (doc->Open(path) != OpenOk) return 1;
    PrintMap(doc.get(), std::cout);
    return 0;
}
// ---- end of the example -----------------------------------------------------

namespace kartolo::test {
namespace {

TEST(HostExample, WalksAMap)
{
    std::string path = WriteTempFile("host-example.zcm", FullMapBytes());
    // This run covers opening and the exit code, with the text going to standard output. The
    // second run below prints into a string so that the text can be compared.
    EXPECT_EQ(RunHost(path.c_str()), 0);
    auto doc = TMapDocument::Create();
    ASSERT_EQ(doc->Open(path), OpenOk);
    std::ostringstream out;
    PrintMap(doc.get(), out);
    EXPECT_EQ(out.str(),
              "page 0 \"New page\": 2 layers\n"
              "  layer 0: 5 objects\n"
              "    first vertex 0, 0\n"
              "  layer 1: 0 objects\n"
              "page 1 \"Second\": 0 layers\n");
    // The variants of PrintMap are gone by now, so only the Ref in this test may still count; a
    // higher number means that a reference was left behind.
    EXPECT_EQ(doc->RefCount(), 1);
}

}  // namespace
}  // namespace kartolo::test
