// The coordinate navigator: its kinds, the signed degrees it shows for the
// view origin, and when an edit moves the map or only raises its event.

#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/Zelcitymap.h"
#include "editors/MapNavigator.h"
#include "model/MapPage.h"

namespace kartolo {
namespace {

// Looks the spin box up by its Qt object name. findChild yields null for a name that no child
// carries, and the tests use the result at once, so the three names must match those the navigator
// gives its boxes.
QSpinBox* Box(const TMapNavigate& nav, const char* name) { return nav.findChild<QSpinBox*>(name); }

QString Axis(const TMapNavigate& nav) { return nav.findChild<QLabel*>("Axis")->text(); }

TEST(Navigator, KindSetsTheLabelAndTheDegreesRangeOtherKindsAreIgnored)
{
    TMapNavigate nav;
    EXPECT_EQ(nav.NavigatorTyp(), 1);
    EXPECT_EQ(Axis(nav), " X=");
    EXPECT_EQ(Box(nav, "Degrees")->minimum(), -179);
    EXPECT_EQ(Box(nav, "Degrees")->maximum(), 179);
    // Kind 2 comes first, so the later 3 and 0 have something to spoil: had either been taken, or
    // reset the kind to 1, the checks below would no longer find the Y label and the ±89 range.
    nav.set_NavigatorTyp(2);
    nav.set_NavigatorTyp(3);
    nav.set_NavigatorTyp(0);
    EXPECT_EQ(nav.NavigatorTyp(), 2);
    EXPECT_EQ(Axis(nav), " Y=");
    EXPECT_EQ(Box(nav, "Degrees")->minimum(), -89);
    EXPECT_EQ(Box(nav, "Degrees")->maximum(), 89);
    EXPECT_EQ(Box(nav, "Minutes")->maximum(), 59);
    EXPECT_EQ(Box(nav, "Seconds")->maximum(), 59);
}

TEST(Navigator, WithoutAControlAnEditRaisesOnNavigateChangeAndSetCoordDoesNot)
{
    TMapNavigate nav;
    std::vector<TMapNavigate*> senders;
    nav.OnNavigateChange = [&](TMapNavigate* sender) { senders.push_back(sender); };
    nav.SetCoord(-5, 6, 7);
    EXPECT_TRUE(senders.empty());
    int32_t d = 0, m = 0, s = 0;
    nav.GetCoord(d, m, s);
    EXPECT_EQ((std::vector<int32_t>{d, m, s}), (std::vector<int32_t>{-5, 6, 7}));
    EXPECT_EQ(Box(nav, "Degrees")->text(), "-5");
    // One step in each box must raise one event. The start values -5, 6 and 7 lie well inside
    // their ranges, so no step is swallowed at a limit.
    for (const char* name : {"Degrees", "Minutes", "Seconds"}) Box(nav, name)->stepBy(1);
    EXPECT_EQ(senders, (std::vector<TMapNavigate*>(3, &nav)));
}

// Members are destroyed in reverse order, so both navigators go before the map and detach from a
// control that still exists.
struct MapWithNavigators {
    TZelCityMap map;
    TMapNavigate x, y;
    TMapPage* page = nullptr;

    MapWithNavigators()
    {
        // Attaching also settles the kind: both navigators start as kind 1, and the Y slot turns
        // its own into kind 2, which ShowCoordWritesTheSignEvenOfLessThanOneDegree checks.
        map.set_XNavigator(&x);
        map.set_YNavigator(&y);
        page = map.CurrentPage();
    }
};

TEST(Navigator, ShowCoordWritesTheSignEvenOfLessThanOneDegree)
{
    MapWithNavigators f;
    ASSERT_NE(f.page, nullptr);
    EXPECT_EQ(f.x.NavigatorTyp(), 1);
    EXPECT_EQ(f.y.NavigatorTyp(), 2);
    // M() spans 180 degrees, so M() / 360 is half a degree. Integer division drops a fraction of a
    // unit, which the 0.001 tolerance on the angle absorbs.
    const int32_t half = f.page->M() / 360, degree = f.page->M() / 180;  // 0.5° and 1° at the equator
    struct Row {
        bool latitude;
        int32_t x, y;
        const char* degrees;
        double angle;
    };
    for (const Row& r : {Row{true, 0, -half, "-0", -0.5}, Row{true, 0, half, "0", 0.5},
                         Row{true, 0, -(5 * degree + half), "-5", -5.5}, Row{true, 0, 5 * degree + half, "5", 5.5},
                         Row{false, -half, 0, "-0", -0.5}, Row{false, half, 0, "0", 0.5}}) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        TMapNavigate& nav = r.latitude ? f.y : f.x;
        f.page->SetViewCoord(r.x, r.y);
        nav.ShowCoord();
        // Compares the text, because value() is 0 for "-0" and "0" alike and would hide a lost
        // sign.
        EXPECT_EQ(Box(nav, "Degrees")->text(), r.degrees);
        // The angle keeps the sign that the degrees value cannot carry.
        EXPECT_NEAR(nav.GetAngle(), r.angle, 0.001);
    }
}

TEST(Navigator, ShowCoordLeavesTheMapWhereItIsAnEditMovesItAtOnce)
{
    MapWithNavigators f;
    const int32_t degree = f.page->M() / 180;
    // Off every whole second, so that a navigation would move the origin.
    const TPoint origin{20 * degree + 6789, -(30 * degree + 12345)};
    f.page->SetViewCoord(origin.X, origin.Y);
    f.x.ShowCoord();
    f.y.ShowCoord();
    // The boxes hold whole seconds only. If filling them counted as an edit, the map would jump to
    // the rounded position, so the origin must still match to the unit.
    EXPECT_EQ(f.page->GetViewCoord(), origin);

    Box(f.y, "Minutes")->stepBy(1);
    int32_t lonDeg, lonMin, lonSec, latDeg, latMin, latSec;
    f.x.GetCoord(lonDeg, lonMin, lonSec);
    f.y.GetCoord(latDeg, latMin, latSec);
    EXPECT_EQ(latDeg, -30);
    // An edit in one navigator sends the position shown by both. The expected point is therefore
    // built from all six boxes, and X lands on its whole second too, although only the latitude
    // minutes were stepped.
    const TPoint moved = f.page->Geo().DmsToLinear(latDeg, latMin, latSec, lonDeg, lonMin, lonSec);
    EXPECT_EQ(f.page->GetViewCoord(), moved);
    EXPECT_NE(moved.Y, origin.Y);
}

TEST(Navigator, DestroyingANavigatorClearsOnlyTheControlsOwnReference)
{
    TZelCityMap map;
    auto x = std::make_unique<TMapNavigate>(), y = std::make_unique<TMapNavigate>();
    map.set_XNavigator(x.get());
    map.set_YNavigator(y.get());
    x.reset();
    EXPECT_EQ(map.XNavigator(), nullptr);
    EXPECT_EQ(map.YNavigator(), y.get());

    // A navigator that was replaced leaves its successor alone.
    auto z = std::make_unique<TMapNavigate>();
    // From here y is still alive but no longer registered. Its destruction must clear the map's
    // pointer only if that pointer is still y, otherwise z would be lost.
    map.set_YNavigator(z.get());
    y.reset();
    EXPECT_EQ(map.YNavigator(), z.get());
    z.reset();
    EXPECT_EQ(map.YNavigator(), nullptr);
}

TEST(Navigator, OutlivingItsControlItFallsBackToItsEvent)
{
    TMapNavigate nav;
    int raised = 0;
    nav.OnNavigateChange = [&](TMapNavigate*) { ++raised; };
    {
        // The inner scope makes the control die first. It has to clear the navigator's Map() on
        // the way out, or the edit below would reach a destroyed map instead of raising the event.
        TZelCityMap map;
        map.set_YNavigator(&nav);
        EXPECT_EQ(nav.Map(), &map);
    }
    EXPECT_EQ(nav.Map(), nullptr);
    Box(nav, "Seconds")->stepBy(1);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace kartolo
