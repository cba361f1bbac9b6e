// The spatial index answers a superset of what shows, in list order, and
// drawing through it gives exactly the calls of drawing everything.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "RenderFixture.h"
#include "networks/CommFixture.h"
#include "render/PagePainter.h"
#include "render/RenderCache.h"
#include "render/SpatialIndex.h"

namespace kartolo {
namespace {

using test::RenderMap;

// Holds the spatial index against plain brute force, first on boxes alone and then on whole pages.
// Random boxes are indexed and queried, and a full scan with Meets decides which answers must be
// there. Page tests paint the same view with and without a TRenderCache and want identical calls.
// The cache's counters and the global geometry stamp then show that unchanged lists are reused,
// edited ones rebuilt and unused ones dropped. Fixed seeds repeat the same data on each run, so a
// failure can be reproduced.
TBox RandomBox(std::mt19937& rng)
{
    // The kind runs from 0 to 19, so about one box in twenty has negative sides and another one in
    // twenty can be up to 20 000 long.
    std::uniform_int_distribution<int32_t> pos(-5000, 5000), pick(0, 19);
    const int kind = pick(rng);
    auto side = [&]() -> int32_t {
        if (kind == 0) return std::uniform_int_distribution<int32_t>(-50, -1)(rng);  // damaged
        if (kind == 1) return std::uniform_int_distribution<int32_t>(0, 20000)(rng);
        // Picking the power of two first favours small sides while still reaching 512. An exponent
        // of 4, for example, gives sides from 0 to 16.
        return std::uniform_int_distribution<int32_t>(0, 1 << std::uniform_int_distribution<int>(0, 9)(rng))(rng);
    };
    // Values in braces are evaluated from left to right, so the generator is used in a fixed
    // order.
    return {pos(rng), pos(rng), side(), side()};
}

// Touching edges count as meeting: a box from 0 to 10 meets a view that starts at 10. The sums are
// taken in 64 bits, as position plus size can pass the 32-bit range.
bool Meets(const TBox& b, int64_t l, int64_t t, int64_t r, int64_t bt)
{
    return b.X <= r && b.Y <= bt && int64_t(b.X) + b.Width >= l && int64_t(b.Y) + b.Height >= t;
}

TEST(SpatialIndex, AnswersEveryMeetingBoxOnceInAscendingOrder)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        // The count may be 0, so an empty index is a valid case to build and query.
        std::vector<TBox> boxes(size_t(std::uniform_int_distribution<int>(0, 3000)(rng)));
        for (TBox& b : boxes) b = RandomBox(rng);
        TSpatialIndex index;
        index.Build(boxes);
        for (int q = 0; q < 50; ++q) {
            std::uniform_int_distribution<int64_t> pos(-7000, 7000), size(0, 4000);
            // The sizes are never negative, so the left edge stays at or before the right one and
            // the top at or before the bottom.
            const int64_t l = pos(rng), t = pos(rng), r = l + size(rng), bt = t + size(rng);
            const int64_t minSide = std::uniform_int_distribution<int64_t>(0, 300)(rng);
            std::vector<int32_t> out{-1};  // answers are appended after what is there
            index.Query(l, t, r, bt, minSide, out);
            ASSERT_EQ(out.front(), -1);
            // The marker has to go before the order and duplicate checks, which are about the
            // answers alone.
            out.erase(out.begin());
            EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
            // Sorted order alone would let equal neighbours pass; a set of the same size rules out
            // duplicates.
            EXPECT_EQ(std::set<int32_t>(out.begin(), out.end()).size(), out.size());
            const std::set<int32_t> got(out.begin(), out.end());
            for (size_t i = 0; i < boxes.size(); ++i) {
                const TBox& b = boxes[i];
                // Only a missing box is an error; extra answers are allowed because the painter
                // tests each object again. The longer side decides, just as one direction is
                // enough for the two-pixel rule.
                if (Meets(b, l, t, r, bt) && std::max(b.Width, b.Height) >= minSide) {
                    ASSERT_TRUE(got.count(int32_t(i))) << "box " << i << " missing in round " << round;
                }
            }
            // The grid answers near the view, not everything.
            if (boxes.size() > 1000 && r - l < 500 && bt - t < 500) {
                // Guards the index's purpose: returning all boxes would satisfy the superset check
                // but save nothing.
                EXPECT_LT(out.size(), boxes.size() / 2);
            }
        }
    }
}

// A random map of every object type over a 4000 × 4000 area, with
// decorations, patterns, captions, selections and a network level.
struct RandomMap : RenderMap {
    // Initialised before the constructor body, which already draws from it.
    std::mt19937 rng{11};

    int32_t Pos() { return std::uniform_int_distribution<int32_t>(-200, 4000)(rng); }
    int32_t Small() { return std::uniform_int_distribution<int32_t>(1, 80)(rng); }

    RandomMap()
    {
        // Takes library index 0, and the symbol list after it takes index 1. The random mark
        // indices from −1 to 1 therefore mean no mark, the pattern bitmap and the symbol list.
        Bitmap(0, 0, 8, 8, 0, doc->MapMarks());
        const int list = LibrarySymbolList({{6, 4}, {12, 9}});
        for (int l = 0; l < 3; ++l) {
            // The first round fills the layer that the fixture already made; the other two add
            // their own, for three layers of 400 objects.
            TMapObjects* into = l == 0 ? layer : page->Layer(page->AddLayer());
            for (int i = 0; i < 400; ++i) AddRandom(into, list);
        }
        page->Layer(1)->SetVisible(i32(0, 3) != 0);
        TMapComms* level = page->CommLevels()->Layer(page->CommLevels()->Add());
        for (int i = 0; i < 200; ++i) {
            TMapComm* comm = level->CommObject(level->Add());
            const int32_t x = Pos(), y = Pos();
            for (int k = 0; k < 3; ++k) comm->AddNode(x + k * Small(), y + k * Small());
            if (i % 5 == 0) comm->Params()->SetText(CommObjectParam::Caption, "n");
        }
    }

    // Both ends are included, so i32(0, 3) has four outcomes.
    int i32(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

    void AddRandom(TMapObjects* into, int list)
    {
        const int type = i32(0, 3);
        TMapObject* o = Add(type, into);
        const int32_t x = Pos(), y = Pos();
        switch (type) {
        case ObjectBitmap:
            o->SetBitmap(Small(), Small(), std::vector<uint8_t>(400, 0x5A));
            o->SetPosition(x, y);
            break;
        case ObjectPolyline:
            // The first vertex is (x, y) itself, since k is 0 there. A count of 1 is possible and
            // gives a polyline that draws nothing.
            for (int k = 0, n = i32(1, 5); k < n; ++k) o->AddTop(x + i32(-60, 60) * k, y + i32(-60, 60) * k);
            o->SetLineWidth(uint8_t(i32(0, 3)));
            o->SetMarkIndex(i32(-1, 1));
            break;
        case ObjectSymbolRef:
            o->SetPosition(x, y);
            o->SetMarkIndex(list);
            // Puts 0 or 1 into the high byte, which chooses between the two symbols of the library
            // list.
            o->SetColor(i32(0, 1) << 24);
            o->SetConstSize(i32(0, 1) == 1);
            break;
        default:
            o->PictList()->Item(o->PictList()->Add())->AddFigure(FigureEllipse, 0, 0, Small(), Small(), 0, 0, 0, 0, 0,
                                                                 0xFF, 1);
            o->SetColor(0);
            o->SetPosition(x, y);
        }
        // About one object in ten is selected and one in four gets a caption, so marks and texts
        // take part in the comparison.
        o->SetSelected(i32(0, 9) == 0);
        if (i32(0, 3) == 0) o->Params()->SetText(MapObjectParam::Caption, "c");
    }
};

std::vector<std::string> Paint(const TMapPage& page, int32_t ox, int32_t oy, int32_t scale, TRenderCache* cache)
{
    // DrawPage gets the scale through the page, so it has to be stored there first, although
    // callers pass the page as const.
    const_cast<TMapPage&>(page).SetScale(scale);
    RecordingCanvas canvas(320, 240);
    // A null cache draws straight from the lists, which makes that result the reference for the
    // cached one.
    DrawPage(page, canvas, ox, oy, 320, 240, cache);
    return canvas.Descriptions();
}

// Runs of ascending answers (overlapping, empty, one alone, odd counts)
// become their union, ascending, each once: what sorting them gives.
TEST(SpatialIndex, AscendingRunsUniteAsSortingThemWould)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        const int runCount = std::uniform_int_distribution<int>(0, 9)(rng);
        std::vector<int32_t> values;
        std::vector<size_t> starts;
        for (int r = 0; r < runCount; ++r) {
            // Notes where the run begins. An empty run repeats the next one's start: the runs 3 5,
            // nothing and 5 9 give the values 3 5 5 9 with the starts 0, 2, 2, and unite to 3 5 9.
            starts.push_back(values.size());
            std::set<int32_t> run;
            const int length = std::uniform_int_distribution<int>(0, 30)(rng);
            // A narrow range of values makes overlaps between runs likely, while the set keeps
            // each single run ascending and free of duplicates.
            for (int k = 0; k < length; ++k) run.insert(std::uniform_int_distribution<int32_t>(0, 60)(rng));
            values.insert(values.end(), run.begin(), run.end());
        }
        const std::set<int32_t> expected(values.begin(), values.end());
        UniteAscendingRuns(values, starts);
        EXPECT_EQ(values, std::vector<int32_t>(expected.begin(), expected.end())) << "trial " << trial;
    }
}

TEST(SpatialIndex, IndexedPaintsMakeExactlyTheCallsOfUnindexedOnes)
{
    RandomMap map;
    TRenderCache cache;
    // The views range from almost the whole map to a few units of it, and the last lies far beyond
    // the objects.
    struct View {
        int32_t ox, oy, scale;
    } views[] = {{-300, -300, 8}, {0, 0, 100}, {1000, 1500, 100}, {2000, 500, 400}, {3000, 3000, 1000},
                 {-500, 0, 37}, {1234, 777, 250}, {9000, 9000, 100}};
    size_t drawn = 0;
    for (const View& v : views) {
        const std::vector<std::string> plain = Paint(*map.page, v.ox, v.oy, v.scale, nullptr);
        EXPECT_EQ(Paint(*map.page, v.ox, v.oy, v.scale, &cache), plain) << v.ox << ',' << v.oy << " at " << v.scale;
        drawn += plain.size();
    }
    // Two empty pictures would also be equal, so a minimum number of calls shows that the views
    // really contained something.
    EXPECT_GT(drawn, 1500u);
    EXPECT_EQ(cache.Builds(), 4u);  // three layers and one level, built once
}

TEST(SpatialIndex, EditsBetweenPaintsAreSeenByTheCache)
{
    RandomMap map;
    TRenderCache cache;
    const std::vector<std::string> before = Paint(*map.page, 500, 500, 200, &cache);
    // Remembered so that the later check counts just the rebuilds that the edits cause.
    const uint64_t builds = cache.Builds();
    // Bring far objects into the view, delete one, add one.
    for (int i = 0; i < map.layer->Count(); i += 7) map.layer->Item(i)->Move(600 - map.layer->Item(i)->X(), 0);
    // Objects behind the deleted one move down by one place, so an index kept from before would
    // name the wrong ones.
    map.layer->Delete(3);
    map.AddRandom(map.layer, 1);
    TMapComms* level = map.page->CommLevels()->Layer(0);
    // A network object grows toward the view, which changes its level as well as the layer.
    level->CommObject(5)->AddNode(650, 650);
    const std::vector<std::string> plain = Paint(*map.page, 500, 500, 200, nullptr);
    // If the edits left the picture unchanged, a stale cache would pass the next check unnoticed.
    EXPECT_NE(plain, before);
    EXPECT_EQ(Paint(*map.page, 500, 500, 200, &cache), plain);
    EXPECT_EQ(cache.Builds(), builds + 2);  // the edited layer and the level
}

TEST(SpatialIndex, UnchangedModelIsNotCheckedBoxByBox)
{
    RandomMap map;
    TRenderCache cache;
    Paint(*map.page, 0, 0, 100, &cache);
    // Taken after the first paint, which has to look at the lists to build their indexes.
    const uint64_t checks = cache.Checks();
    Paint(*map.page, 300, 0, 50, &cache);
    // Another origin and scale do not touch the model, so the stamp stands still and the cache
    // asks nothing about the boxes.
    EXPECT_EQ(cache.Checks(), checks);
    map.page->Layer(2)->Item(0)->SetY(5);
    Paint(*map.page, 300, 0, 50, &cache);
    // The stamp is common to all objects and cannot say which list changed. One edit therefore
    // makes the cache check all four lists, though just one is rebuilt.
    EXPECT_EQ(cache.Checks(), checks + 4);
    EXPECT_EQ(cache.Builds(), 5u);  // only the edited layer is built again
}

// The cache relies on the stamp moving with every change of a box or of a
// list; changes of the symbol library (which drawing itself makes) leave it.
TEST(SpatialIndex, GeometryStampMovesWithEveryBoxAndListChange)
{
    RenderMap map;
    const int list = map.LibrarySymbolList({{6, 4}, {9, 9}});
    TMapObject* line = map.Polyline({{0, 0}, {5, 5}}, 1, 0);
    TMapObject* bitmap = map.Bitmap(0, 0, 4, 4, 0);
    TMapObject* ref = map.Add(ObjectSymbolRef);
    TMapObject* own = map.Add(ObjectSymbolList);
    own->PictList()->Item(own->PictList()->Add());
    test::CommFixture net;
    TMapComm* comm = net.Line(0, {{0, 0}, {9, 9}});
    const int symbol = net.RectangleSymbol(0, 0, 3, 3);
    // The table runs from top to bottom and the order matters. DeleteTop(2) removes the vertex
    // that AddTop appended to the first two, and Delete(0) takes away the object just inserted, so
    // the bitmap, line and reference pointers stay usable. Deleting from the level comes last,
    // after the final use of the network object.
    struct Change {
        const char* name;
        std::function<void()> apply;
    } changes[] = {
        {"SetX", [&] { bitmap->SetX(1); }},
        {"SetY", [&] { bitmap->SetY(1); }},
        {"SetWidth", [&] { bitmap->SetWidth(9); }},
        {"SetHeight", [&] { bitmap->SetHeight(9); }},
        {"SetPosition", [&] { bitmap->SetPosition(3, 3); }},
        {"Move", [&] { bitmap->Move(1, 1); }},
        {"SetBitmap", [&] { bitmap->SetBitmap(8, 8, {}); }},
        {"AddTop", [&] { line->AddTop(9, 9); }},
        {"SetTopCoord", [&] { line->SetTopCoord(0, -4, 0); }},
        {"DeleteTop", [&] { line->DeleteTop(2); }},
        {"Move polyline", [&] { line->Move(1, 1); }},
        {"SetMarkIndex", [&] { ref->SetMarkIndex(list); }},
        {"SetColor reference", [&] { ref->SetColor(0x01000000); }},
        {"SetColor list", [&] { own->SetColor(0); }},
        {"Add", [&] { map.layer->Add(ObjectBitmap); }},
        {"Insert", [&] { map.layer->Insert(0, ObjectBitmap); }},
        {"Delete", [&] { map.layer->Delete(0); }},
        {"AddNode", [&] { comm->AddNode(20, 20); }},
        {"DeleteNode", [&] { comm->DeleteNode(0); }},
        {"comm SetMarkIndex", [&] { comm->SetMarkIndex(symbol); }},
        {"level Add", [&] { net.Level(0)->Add(); }},
        {"level Delete", [&] { net.Level(0)->Delete(0); }},
    };
    for (const Change& c : changes) {
        // Read afresh for each change, so that every entry has to move the stamp by itself.
        const uint64_t before = TMapObject::GeometryStamp();
        c.apply();
        EXPECT_NE(TMapObject::GeometryStamp(), before) << c.name;
    }
    TMapObject* library = map.doc->MapMarks()->Item(list);
    const uint64_t before = TMapObject::GeometryStamp();
    // Choosing the other symbol, a new width and a constant size are changes that painting a
    // reference may make for a moment. If they moved the stamp, drawing would invalidate its own
    // indexes.
    library->SetColor(0x01000000);
    library->SetWidth(3);
    library->SetConstSize(true);
    EXPECT_EQ(TMapObject::GeometryStamp(), before);
}

TEST(SpatialIndex, ListsNotDrawnForManyPaintsAreForgotten)
{
    RandomMap map;
    TRenderCache cache;
    Paint(*map.page, 0, 0, 100, &cache);
    // Three layers and one network level each have an entry.
    EXPECT_EQ(cache.Size(), 4u);
    RenderMap other;
    // The other page has one empty layer, so these paints give the cache nothing to keep while the
    // entries of the first page grow old.
    for (int i = 0; i < 40; ++i) Paint(*other.page, 0, 0, 100, &cache);
    EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace
}  // namespace kartolo

namespace kartolo {
namespace {

// Values only a damaged file or a script makes: coordinates at the ends of
// the 32-bit range, negative and huge sizes, at scales from 1 to 100 000.
TEST(SpatialIndex, ExtremeObjectsDrawTheSameWithAndWithoutIndexes)
{
    RenderMap map;
    const int list = map.LibrarySymbolList({{6, 4}});
    // Names for the two ends of the coordinate range, where adding a size or an offset no longer
    // fits in 32 bits.
    const int32_t far = INT32_MAX, near = INT32_MIN;
    for (int i = 0; i < 80; ++i) {  // enough for the layer to be indexed
        map.Bitmap(i * 10, 0, 5, 5, 0xFF);
        // Spans the whole range, so its true width is 4 294 967 295, more than a signed 32-bit
        // number holds. Line widths of 0, 1 and 2 take turns, which covers areas as well as lines.
        TMapObject* line = map.Polyline({{near, 0}, {far, 0}, {far, far}, {0, near}}, uint8_t(i % 3), 0xFF00);
        line->SetMarkIndex(i % 2 ? list : -1);
        // Lies three units inside the range at both ends, with a negative width and a height of 1
        // 073 741 824.
        TMapObject* odd = map.Bitmap(far - 3, near + 3, -50, 1 << 30, 0xFF);
        odd->SetCaptionSize(65535);
        odd->Params()->SetText(MapObjectParam::Caption, "x");
        TMapObject* ref = map.Add(ObjectSymbolRef);
        ref->SetMarkIndex(list);
        ref->SetPosition(far, far);
        ref->SetConstSize(i % 2 == 0);
    }
    for (int32_t scale : {1, 7, 100, 5000, 100000}) {
        // The second and third origins sit at the ends of the range. At scale 1 the 320 pixels are
        // 32 000 map units, so a view starting at far − 100 reaches past the largest coordinate.
        for (TPoint origin : {TPoint{0, 0}, TPoint{far - 100, near}, TPoint{near, far - 10}}) {
            // A new cache for each view makes each comparison build its own index from the extreme
            // boxes.
            TRenderCache cache;
            EXPECT_EQ(Paint(*map.page, origin.X, origin.Y, scale, &cache),
                      Paint(*map.page, origin.X, origin.Y, scale, nullptr))
                << origin.X << ',' << origin.Y << " at " << scale;
        }
    }
}

}  // namespace
}  // namespace kartolo
