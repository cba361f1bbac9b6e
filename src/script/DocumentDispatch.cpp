// Member tables of the document, its pages, a page and a page's layer list.

#include "model/MapDocument.h"
#include "model/MapMarks.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "script/DispatchTables.h"
#include "script/MapLevels.h"
#include "script/MapStructure.h"

namespace kartolo {
namespace {

// Without a result slot the structure is never built. Otherwise Detach gives up its reference and
// ReturnNew passes that one to the caller.
void ReturnStructure(TDispatchCall& call, std::initializer_list<std::pair<std::string_view, Variant>> members)
{
    if (call.HasResult()) call.ReturnNew(TMapStructure::Make(members).Detach());
}

void Open(TMapDocument& document, TDispatchCall& call)
{
    // A file name that is not a string opens nothing and returns nothing.
    const Variant& name = call.Arg(0);
    // Read directly instead of through Args, which would convert the name to Windows-1251; Open
    // gets UTF-8. For any other type the call still succeeds and leaves the result slot as it was.
    if (name.vt() == VT_BSTR) call.ReturnInt(document.Open(Utf16ToUtf8(name.StringValue())));
}

void AddPage(TMapPages& pages, TDispatchCall& call)
{
    int32_t radius, discret;
    if (call.Args(radius, discret)) call.ReturnInt(pages.Add(radius, discret));
}

// The four arguments that the table demands are never read; the box comes back only as a
// structure.
void GetSize(TMapPage& page, TDispatchCall& call)
{
    TBox box = page.GetSize();
    ReturnStructure(call, {{"X", Variant::Int32(box.X)},
                           {"Y", Variant::Int32(box.Y)},
                           {"Width", Variant::Int32(box.Width)},
                           {"Height", Variant::Int32(box.Height)}});
}

// As with GetSize, the two arguments are counted but not read, and the origin is returned as a
// structure.
void GetViewCoord(TMapPage& page, TDispatchCall& call)
{
    TPoint origin = page.GetViewCoord();
    ReturnStructure(call, {{"XCoord", Variant::Int32(origin.X)}, {"YCoord", Variant::Int32(origin.Y)}});
}

void SetViewCoord(TMapPage& page, TDispatchCall& call)
{
    // Both values are converted before the page is touched, so a bad y does not move the view by x
    // alone.
    Procedure<int32_t, int32_t>(call, [&](int32_t x, int32_t y) { page.SetViewCoord(x, y); });
}

// Degrees reach the page as single precision, as the page stores them.
std::optional<TPoint> GeoArguments(TMapPage& page, TDispatchCall& call)
{
    double lat, lon;
    // Converts only the first two arguments, whatever the count. An empty result means Args has
    // already failed the call with DISP_E_TYPEMISMATCH, so callers just return.
    if (!call.Args(lat, lon)) return std::nullopt;
    return page.GeoToLinearCoord(float(lat), float(lon));
}

std::optional<TGeoPoint> LinearArguments(TMapPage& page, TDispatchCall& call)
{
    int32_t x, y;
    // Same contract as GeoArguments: on empty the failure status is already set.
    if (!call.Args(x, y)) return std::nullopt;
    return page.LinearToGeoCoord(x, y);
}

void GeoToLinearCoord(TMapPage& page, TDispatchCall& call)
{
    // The table asks for four arguments, but the third and fourth are ignored. The point is
    // computed even without a result slot, so bad arguments still fail the call.
    if (auto p = GeoArguments(page, call)) ReturnStructure(call, {{"X", Variant::Int32(p->X)}, {"Y", Variant::Int32(p->Y)}});
}

void LinearToGeoCoord(TMapPage& page, TDispatchCall& call)
{
    if (auto g = LinearArguments(page, call))
        ReturnStructure(call, {{"Lat", Variant::Double(g->Lat)}, {"Lon", Variant::Double(g->Lon)}});
}

// The four single-value coordinate members do nothing at all without a
// result slot, not even look at their arguments.
template <bool Y>
void GetLinearCoord(TMapPage& page, TDispatchCall& call)
{
    // A bad argument therefore goes unreported here: GetXCoord called as a plain statement
    // succeeds where GeoToLinearCoord would fail with a type mismatch.
    if (!call.HasResult()) return;
    if (auto p = GeoArguments(page, call)) call.ReturnInt(Y ? p->Y : p->X);
}

template <bool Longitude>
void GetGeoCoord(TMapPage& page, TDispatchCall& call)
{
    if (!call.HasResult()) return;
    // One template serves two members: `Longitude` false is GetLatitude, true is GetLongitude.
    if (auto g = LinearArguments(page, call)) call.ReturnDouble(Longitude ? g->Lon : g->Lat);
}

void PageMap(TMapPage& page, TDispatchCall& call)
{
    // Each read makes a new TMapLevels over the same page, so two reads of Map give different
    // objects that show the same layers. Its first reference goes to the caller.
    if (call.HasResult()) call.ReturnNew(new TMapLevels(&page));
}

}  // namespace

// The table is built on the first call and lives until the program ends, which the registry relies
// on because it keeps its address. Handlers run only after the access rule has passed, so Open can
// count on having exactly one argument.
const TDispatchClass& MapDocumentDispatch()
{
    static const TDispatchTable<TMapDocument> table{
        UnknownResult::Null,
        {
            {1, "CommMarks", Access::Read, ObjectRead<&TMapDocument::CommMarks>},
            {2, "MapMarks", Access::Read, ObjectRead<&TMapDocument::MapMarks>},
            {3, "Pages", Access::Read, ObjectRead<&TMapDocument::Pages>},
            {4, "Params", Access::Read, ObjectRead<&TMapDocument::Params>},
            {5, "Open", Access::Method(1), Open},
        }};
    return table;
}

const TDispatchClass& MapPagesDispatch()
{
    // Unlike the document, an id missing here answers integer 0 instead of null.
    static const TDispatchTable<TMapPages> table{
        UnknownResult::Zero,
        {
            {1, "Count", Access::Read, IntRead<&TMapPages::Count>},
            {2, "CurrentPage", Access::ReadWrite, IntProperty<&TMapPages::CurrentPageIndex, &TMapPages::SetCurrentPage>},
            {3, "Page", Access::IndexedRead, ObjectAt<&TMapPages::Page>},
            {4, "Add", Access::Method(2), AddPage},
            {5, "Delete", Access::Method(1), IntMethod<&TMapPages::Delete>},
        }};
    return table;
}

// The argument counts are part of what scripts must pass, even where the handler reads fewer:
// GetSize takes four and reads none, LinearToGeoCoord takes four and reads two, GetXCoord takes
// two and reads both. Lowering a count to match its handler would make calls that pass the full
// number fail with DISP_E_BADPARAMCOUNT.
const TDispatchClass& MapPageDispatch()
{
    static const TDispatchTable<TMapPage> table{
        UnknownResult::Zero,
        {
            {1, "BGColor", Access::ReadWrite, IntProperty<&TMapPage::BGColor, &TMapPage::SetBGColor>},
            {2, "Communications", Access::Read, ObjectRead<&TMapPage::CommLevels>},
            {3, "Discret", Access::Read, IntRead<&TMapPage::Discret>},
            {4, "Map", Access::Read, PageMap},
            {5, "Params", Access::Read, ObjectRead<&TMapPage::Params>},
            {6, "Radius", Access::Read, IntRead<&TMapPage::Radius>},
            {7, "Scale", Access::ReadWrite, IntProperty<&TMapPage::Scale, &TMapPage::SetScale>},
            {8, "GetSize", Access::Method(4), GetSize},
            {9, "GetViewCoord", Access::Method(2), GetViewCoord},
            {10, "SetViewCoord", Access::Method(2), SetViewCoord},
            {11, "GeoToLinearCoord", Access::Method(4), GeoToLinearCoord},
            {12, "LinearToGeoCoord", Access::Method(4), LinearToGeoCoord},
            {13, "GetXCoord", Access::Method(2), GetLinearCoord<false>},
            {14, "GetYCoord", Access::Method(2), GetLinearCoord<true>},
            {15, "GetLatitude", Access::Method(2), GetGeoCoord<false>},
            {16, "GetLongitude", Access::Method(2), GetGeoCoord<true>},
        }};
    return table;
}

// These handlers keep no layer list of their own; each call goes to the page behind the TMapLevels
// object, so Count and Layer show changes made through another such object of that page.
const TDispatchClass& MapLevelsDispatch()
{
    static const TDispatchTable<TMapLevels> table{
        UnknownResult::Zero,
        {
            {1, "Count", Access::Read, [](TMapLevels& levels, TDispatchCall& call) {
                 call.ReturnInt(levels.Page().LayerCount());
             }},
            {2, "Layer", Access::IndexedRead, [](TMapLevels& levels, TDispatchCall& call) {
                 int32_t index;
                 // The index goes to the page as given. A null layer becomes a null result, not an
                 // error; only an index that does not convert fails the call.
                 if (call.Args(index)) call.ReturnObject(levels.Page().Layer(index));
             }},
            {3, "Add", Access::Method(0), [](TMapLevels& levels, TDispatchCall& call) {
                 call.ReturnInt(levels.Page().AddLayer());
             }},
            {4, "Delete", Access::Method(1), [](TMapLevels& levels, TDispatchCall& call) {
                 // Procedure returns null after the deletion, so the result slot is filled
                 // although the method has no value to give.
                 Procedure<int32_t>(call, [&](int32_t index) { levels.Page().DeleteLayer(index); });
             }},
            {5, "Insert", Access::Method(1), [](TMapLevels& levels, TDispatchCall& call) {
                 Procedure<int32_t>(call, [&](int32_t index) { levels.Page().InsertLayer(index); });
             }},
        }};
    return table;
}

}  // namespace kartolo
