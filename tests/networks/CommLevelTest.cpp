// Hit tests, the nearest node, user parameters and the content box.

#include <gtest/gtest.h>

#include "CommFixture.h"
#include "model/LayerListObserver.h"

namespace kartolo {
namespace {

using test::CommFixture;

// Checks the queries and level operations on network objects: hits on lines and symbols, the
// nearest node, user parameters, the enclosing box, key lookup and change notices. The tests build
// small networks through the shared fixture and compare results with distances or boxes that can
// be worked out by hand. Where several candidates fit, the earlier one wins, so the order in which
// a test adds its lines is part of the case.
struct HitCase {
    int32_t width;
    TPoint point;
    bool hit;
};

TEST(CommHit, LinesAreHitWithinTheirBand)
{
    // Width 4 reaches 3 to either side, more than its half, while width 10 reaches exactly 5. The
    // ends aren't extended: (-1, 0) lies one unit before the start and (100, 101) one past the
    // end, and both miss.
    const HitCase cases[] = {
        {4, {50, 0}, true},   {4, {50, 3}, true},    {4, {50, -3}, true},  {4, {50, 4}, false},
        {4, {50, -4}, false}, {10, {50, 5}, true},   {10, {50, 6}, false}, {10, {50, -5}, true},
        {4, {103, 50}, true}, {4, {104, 50}, false}, {4, {-1, 0}, false},  {4, {100, 101}, false},
    };
    CommFixture f;
    TMapComm* line = f.Line(0, {{0, 0}, {100, 0}, {100, 100}});
    for (const HitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << " at " << c.point.X << "," << c.point.Y);
        line->SetWidth(c.width);
        EXPECT_EQ(line->Hit(c.point.X, c.point.Y), c.hit);
    }
}

TEST(CommHit, ShortLinesAndZeroSegmentsAreMissed)
{
    CommFixture f;
    TMapComm* single = f.Line(0, {{5, 5}});
    // One node makes no segment, so even its own point is no hit.
    EXPECT_FALSE(single->Hit(5, 5));
    EXPECT_FALSE(f.Line(0, {})->Hit(0, 0));
}

TEST(CommHit, SymbolsAreHitInTheirFiguresRelativeToNodeZero)
{
    CommFixture f;
    TMapMarks* marks = f.doc->CommMarks();
    const int mark = marks->Add();
    // Two squares with a gap between them; the extent is (20, 8).
    marks->Item(mark)->AddFigure(FigureRectangle, 2, 2, 8, 6, 0, 0, 0, 0, 0, 0, 1);
    marks->Item(mark)->AddFigure(FigureRectangle, 12, 2, 18, 6, 0, 0, 0, 0, 0, 0, 1);
    TMapComm* device = f.Symbol(0, mark, {{100, 100}, {300, 300}});
    // Subtracting node 0 gives (3, 3), inside the first figure from (2, 2) to (8, 6). The next
    // point gives (13, 5), inside the second one.
    EXPECT_TRUE(device->Hit(103, 103));
    EXPECT_TRUE(device->Hit(113, 105));
    EXPECT_FALSE(device->Hit(110, 104));  // inside the box, between the figures
    EXPECT_FALSE(device->Hit(300, 300));  // other nodes are not part of a symbol
}

TEST(CommHit, LevelsGiveTheFirstHitAndNoneWhenInvisible)
{
    CommFixture f;
    f.Line(0, {{0, 0}, {10, 0}});
    TMapComm* first = f.Line(0, {{5, -10}, {5, 10}});
    TMapComm* second = f.Line(0, {{0, 1}, {10, 1}});
    TMapComms* level = f.levels->Layer(0);
    EXPECT_EQ(level->HitTest(5, 10), first);
    // The third line runs exactly through (9, 1), yet object 0, one unit away, is returned: index
    // order decides, not closeness.
    EXPECT_EQ(level->HitTest(9, 1), level->CommObject(0));
    EXPECT_EQ(level->HitTest(50, 50), nullptr);
    level->SetVisible(false);
    EXPECT_EQ(level->HitTest(5, 10), nullptr);
    (void)second;
}

TEST(CommLevel, NearestNodeKeepsTheFirstOfEqualRoundedDistances)
{
    CommFixture f;
    TMapComms* level = f.Level(0);
    EXPECT_EQ(level->NearestNode(0, 0), nullptr);
    TMapComm* a = f.Line(0, {{10, 0}, {0, 7}});
    TMapComm* b = f.Line(0, {{0, -7}, {5, 5}});
    // 7.07 rounds to 7 and does not beat the earlier 7.
    EXPECT_EQ(level->NearestNode(0, 0), a->Node(1));
    // Node (5, 5) is 1 away here, so a smaller rounded distance does replace earlier candidates.
    EXPECT_EQ(level->NearestNode(5, 4), b->Node(1));
}

TEST(CommLevel, UserObjectParameters)
{
    CommFixture f;
    TMapComm* object = f.Line(0, {});
    TMapComms* level = f.levels->Layer(0);
    EXPECT_TRUE(level->AddObjectParam("Depth", ParamInteger));
    EXPECT_TRUE(level->AddObjectParam("Owner", ParamString));
    EXPECT_EQ(level->ObjectDescriptors()->FindById(100001)->Name(), "Owner");
    // The object existed before the parameter, so adding must give existing objects a value too.
    // Objects made later start with the three reserved parameters plus the two new ones.
    EXPECT_EQ(object->Params()->TypeOf(100000), ParamInteger);
    TMapComm* later = level->CommObject(level->Add());
    EXPECT_EQ(later->Params()->Count(), 5);
    // Refused in turn: an empty name, a name in use, a reserved name and an unknown type. This has
    // to run while Depth still exists.
    for (const auto& [name, type] : {std::pair<std::string, int32_t>{"", ParamString}, {"Depth", ParamString},
                                     {"Caption", ParamString}, {"Odd", 9}})
        EXPECT_FALSE(level->AddObjectParam(name, type)) << name;
    EXPECT_FALSE(level->DeleteObjectParam("Caption"));
    EXPECT_FALSE(level->DeleteObjectParam("Missing"));
    EXPECT_TRUE(level->DeleteObjectParam("Depth"));
    EXPECT_EQ(object->Params()->IndexOfId(100000), -1);
    EXPECT_FALSE(level->ObjectDescriptors()->HasId(100000));
    // The freed id is the smallest free one again.
    EXPECT_TRUE(level->AddObjectParam("Again", ParamColor));
    EXPECT_EQ(level->ObjectDescriptors()->FindById(100000)->Name(), "Again");
    // Another level of the page keeps its own descriptors.
    EXPECT_EQ(f.Level(1)->ObjectDescriptors()->Count(), 3);
}

TEST(CommLevel, ContentBoxTakesEveryNetworkObject)
{
    CommFixture f;
    TBox box{};
    bool any = false;
    f.levels->WidenBox(box, any);
    EXPECT_FALSE(any);
    f.Line(0, {{10, 20}, {30, 25}});
    f.Line(1, {{-5, 40}, {0, 50}});
    f.levels->WidenBox(box, any);
    EXPECT_TRUE(any);
    // Left, top, width and height: x runs from -5 to 30 and y from 20 to 50. The zero box passed
    // in doesn't count while any is false, or the top would be 0.
    EXPECT_EQ(box, (TBox{-5, 20, 35, 30}));
    box = {100, 100, 10, 10};
    f.levels->WidenBox(box, any);
    // With any set, the given box takes part: 110 - (-5) = 115 and 110 - 20 = 90.
    EXPECT_EQ(box, (TBox{-5, 20, 115, 90}));
}

TEST(CommLevels, FindByKeyAndTheEditorIsToldOfLevelChanges)
{
    struct Editor : ILayerListObserver {
        int changes = 0;
        void PageShown(TMapPage*) override {}
        void LayerListChanged(TMapPage*) override { ++changes; }
        void PageRemoved(TMapPage*) override {}
    } editor;
    CommFixture f;
    f.page->SetLayerListObserver(&editor);
    f.levels->Add();
    f.levels->Insert(0);
    // Two levels exist here, so index 5 is out of range. Like the deletion at -1 it sends no
    // notice, which leaves three notices from five calls.
    f.levels->Insert(5);
    f.levels->Delete(1);
    f.levels->Delete(-1);
    EXPECT_EQ(editor.changes, 3);
    f.page->SetLayerListObserver(nullptr);
    f.Level(2)->Params()->SetText(CommLevelParam::LevelKey, "ROUTESINFO");
    f.Level(3)->Params()->SetText(CommLevelParam::LevelKey, "ROUTESINFO");
    // Two levels share the key and the lower index wins; the match is case-sensitive.
    EXPECT_EQ(f.levels->FindByKey("ROUTESINFO"), f.levels->Layer(2));
    EXPECT_EQ(f.levels->FindByKey("routesinfo"), nullptr);
}

}  // namespace
}  // namespace kartolo
