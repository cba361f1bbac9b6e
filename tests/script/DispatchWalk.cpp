/*
 * Walks a map from its document down through scripted member names, and separately gathers the
 * reference counts of the model objects behind it. Each list method of the walker asks for a
 * count, fetches the elements by index and hands them to the method for the next level down; all
 * calls end in Read, which keeps the results in m_held. The walk therefore holds its references
 * until Release() is called. ReferenceCensus takes the other route, straight through the C++
 * accessors, so its figures can be compared before the walk and after the release.
 */
#include "script/DispatchWalk.h"

#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapComms.h"

namespace kartolo::test {

// Counts the call before its outcome is known and returns a copy of the result while m_held keeps
// another. A failed status is only recorded by EXPECT_EQ, so the walk goes on with whatever the
// result holds.
Variant TDispatchWalker::Read(IDispatch* object, std::u16string_view name, std::vector<Variant> args, uint16_t flags)
{
    ++m_calls;
    TInvokeResult r = Invoke(object, name, flags, std::move(args));
    EXPECT_EQ(r.Status, S_OK) << Utf16ToUtf8(name);
    // A null object reference is a valid answer, for example for PictList, and raises m_calls but
    // not m_received.
    if (r.Result.vt() == VT_DISPATCH && r.Result.DispatchValue()) ++m_received;
    m_held.push_back(r.Result);
    return r.Result;
}

// Goes through Read, so asking for a count is itself one of the calls made. The type check makes
// it useful for integer members that are no list length too, such as MarkIndex.
int TDispatchWalker::Count(IDispatch* object, std::u16string_view name)
{
    Variant v = Read(object, name);
    EXPECT_EQ(v.vt(), VT_I4) << Utf16ToUtf8(name);
    return int(v.IntValue());
}

IDispatch* TDispatchWalker::Object(IDispatch* object, std::u16string_view name, std::vector<Variant> args,
                                   uint16_t flags)
{
    // The reference stays in m_held, so the pointer lives until Release().
    return Read(object, name, std::move(args), flags).DispatchValue();
}

// MapMarks is walked as a layer of map objects, while CommMarks is a list of marks; the census
// treats the two in the same way.
void TDispatchWalker::Document(IDispatch* document)
{
    Layer(Object(document, u"MapMarks"));
    Marks(Object(document, u"CommMarks"));
    Params(Object(document, u"Params"));
    Pages(Object(document, u"Pages"));
}

void TDispatchWalker::Pages(IDispatch* pages)
{
    // The count is read once, in the loop's initialiser. Asking again on each turn would change
    // the number of calls and of held results.
    for (int i = 0, n = Count(pages, u"Count"); i < n; ++i) Page(Object(pages, u"Page", {I4(i)}));
}

void TDispatchWalker::Page(IDispatch* page)
{
    Params(Object(page, u"Params"));
    // The four empty variants fill the argument places of the call; only its success is checked
    // here.
    Read(page, u"GetSize", {Variant(), Variant(), Variant(), Variant()}, DISPATCH_METHOD);
    Read(page, u"GetViewCoord", {Variant(), Variant()}, DISPATCH_METHOD);
    // The layer list is a received object of its own and is held like the others.
    IDispatch* map = Object(page, u"Map");
    for (int i = 0, n = Count(map, u"Count"); i < n; ++i) Layer(Object(map, u"Layer", {I4(i)}));
    CommLevels(Object(page, u"Communications"));
}

void TDispatchWalker::Layer(IDispatch* layer)
{
    Params(Object(layer, u"Params"));
    for (int i = 0, n = Count(layer, u"Count"); i < n; ++i) MapObject(Object(layer, u"MapObject", {I4(i)}));
}

void TDispatchWalker::MapObject(IDispatch* object)
{
    Params(Object(object, u"Params"));
    // An object may have no picture list; Marks would call through the null pointer without this
    // test.
    if (IDispatch* symbols = Object(object, u"PictList")) Marks(symbols);
    for (int i = 0, n = Count(object, u"TopsCount"); i < n; ++i) {
        // The vertex comes back as an object, whose X and Y are then read as properties; the two
        // empty arguments only fill their places.
        IDispatch* top = Object(object, u"GetTopCoord", {I4(i), Variant(), Variant()}, DISPATCH_METHOD);
        Read(top, u"X");
        Read(top, u"Y");
    }
}

void TDispatchWalker::Marks(IDispatch* marks)
{
    for (int i = 0, n = Count(marks, u"Count"); i < n; ++i) {
        IDispatch* mark = Object(marks, u"Items", {I4(i)});
        Params(Object(mark, u"Params"));
        // Index 0 is asked for before the figure count is known, so this call has to succeed
        // whatever that count is.
        Read(mark, u"Figures", {I4(0)});
        Count(mark, u"FiguresCount");
    }
}

void TDispatchWalker::Params(IDispatch* params)
{
    // Values are looked up by id, not by position, so each index is first turned into an id that
    // is passed on unchanged. Two parameters cost seven calls: one for Count, then ID, Name and
    // Value for each.
    for (int i = 0, n = Count(params, u"Count"); i < n; ++i) {
        Variant id = Read(params, u"ID", {I4(i)}, DISPATCH_METHOD);
        Read(params, u"Name", {id}, DISPATCH_METHOD);
        Read(params, u"Value", {id});
    }
}

void TDispatchWalker::CommLevels(IDispatch* levels)
{
    for (int i = 0, n = Count(levels, u"Count"); i < n; ++i) CommLevel(Object(levels, u"Layer", {I4(i)}));
}

void TDispatchWalker::CommLevel(IDispatch* level)
{
    Params(Object(level, u"Params"));
    for (int i = 0, n = Count(level, u"Count"); i < n; ++i) CommObject(Object(level, u"CommObject", {I4(i)}));
}

void TDispatchWalker::CommObject(IDispatch* object)
{
    Params(Object(object, u"Params"));
    IDispatch* state = Object(object, u"State");
    // Count serves here for its integer check; the index itself is not used.
    Count(state, u"MarkIndex");
    Read(object, u"TextID");
    for (int i = 0, n = Count(object, u"NodesCount"); i < n; ++i) Node(Object(object, u"Node", {I4(i)}));
}

void TDispatchWalker::Node(IDispatch* node)
{
    // The map object is read but not walked, as Layer is the method that descends into map
    // objects.
    Read(node, u"MapObject");
    for (int i = 0, n = Count(node, u"LinksCount"); i < n; ++i) {
        // A link may be null and is then passed over.
        if (IDispatch* link = Object(node, u"GetLink", {I4(i), Variant(), Variant()}, DISPATCH_METHOD)) {
            // The linked object is not entered: its own nodes and links would be followed in turn,
            // and the walk keeps no record of what it has visited.
            Read(link, u"CommObject");
            Read(link, u"NodeIndex");
        }
    }
}

namespace {

// The keys are plain pointers, so taking the census adds no references and cannot disturb the
// counts it records. They are usable only as long as the objects live.
class TCensus {
public:
    std::map<const TRefCounted*, int32_t> counts;

    void Add(const TRefCounted* object)
    {
        // Assignment by key gives an object reached by several paths, such as a shared descriptor
        // list, one entry instead of a sum.
        if (object) counts[object] = object->RefCount();
    }

    // Records the list and its items one by one, since a reference left on a single descriptor
    // would not show in the count of its list. A null list is allowed.
    void Descriptors(const TParams* params)
    {
        if (!params) return;
        Add(params);
        for (int i = 0; i < params->Count(); ++i) Add(params->Item(i));
    }

    void Layer(const TMapObjects* layer)
    {
        Add(layer);
        Descriptors(layer->ObjectDescriptors());
        Descriptors(layer->LayerDescriptors());
        Add(layer->Params());
        for (int i = 0; i < layer->Count(); ++i) {
            const TMapObject* object = layer->Item(i);
            Add(object);
            Add(object->Params());
            // Marks reads through its argument at once, so the null test belongs here.
            if (object->PictList()) Marks(object->PictList());
        }
    }

    void Marks(const TMapMarks* marks)
    {
        Add(marks);
        Descriptors(marks->Descriptors());
        for (int i = 0; i < marks->Count(); ++i) {
            Add(marks->Item(i));
            Add(marks->Item(i)->Params());
        }
    }

    void CommLevels(const TMapCommLevels* levels)
    {
        Add(levels);
        for (int i = 0; i < levels->Count(); ++i) {
            const TMapComms* level = levels->Layer(i);
            Add(level);
            Descriptors(level->LevelDescriptors());
            Descriptors(level->ObjectDescriptors());
            Add(level->Params());
            for (int j = 0; j < level->Count(); ++j) {
                const TMapComm* object = level->CommObject(j);
                Add(object);
                Add(object->Params());
                Add(object->State());
                for (int k = 0; k < object->NodesCount(); ++k) Add(object->Node(k));
            }
        }
    }
};

}  // namespace

std::map<const TRefCounted*, int32_t> ReferenceCensus(const TMapDocument& document)
{
    TCensus census;
    census.Add(&document);
    census.Descriptors(document.Descriptors());
    census.Add(document.Params());
    census.Layer(document.MapMarks());
    census.Marks(document.CommMarks());
    census.CommLevels(document.CommLevels());
    const TMapPages* pages = document.Pages();
    census.Add(pages);
    for (int i = 0; i < pages->Count(); ++i) {
        const TMapPage* page = pages->Page(i);
        census.Add(page);
        census.Descriptors(page->Descriptors());
        census.Add(page->Params());
        census.CommLevels(page->CommLevels());
        for (int j = 0; j < page->LayerCount(); ++j) census.Layer(page->Layer(j));
    }
    return census.counts;
}

}  // namespace kartolo::test
