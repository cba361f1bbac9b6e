// The print and settings items of the main window.
#include <QPushButton>
#include <QTimer>

#include "MainWindowFixture.h"
#include "viewer/MainMenu.h"
#include "viewer/Umapprint.h"
#include "viewer/Usetting.h"

namespace kartolo::test {
namespace {

TEST_F(MainWindowTest, TheSettingsReapplyTheGridModeWhicheverButtonClosesThem)
{
    TMap& map = Open({TwoPageMapFile()});
    EXPECT_TRUE(map.MainMenu1->N13->isEnabled());
    EXPECT_FALSE(map.Setting().PageVisible(TSetting::Google));
    // The grid mode is kept above the low eight bits of the value, hence the shift.
    ASSERT_EQ(Page(0).GridLabels() >> 8, 0);

    session->Settings().SetGridCoordMode(1);
    bool shown = false;
    // The click is queued before the dialog opens, because N13Click does not return until it
    // closes; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        shown = map.Setting().isVisible();
        map.Setting().Button2->click();
    });
    map.N13Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Page(0).GridLabels() >> 8, 1);
    EXPECT_EQ(Page(1).GridLabels() >> 8, 1);
}

TEST_F(MainWindowTest, PrintOpensForTheCurrentPagesContent)
{
    TMap& map = Open({TwoPageMapFile()});
    EXPECT_TRUE(map.MainMenu1->N3->isEnabled());
    TMapArea area;
    QTimer::singleShot(0, [&] {
        // Read while the dialog is open, then checked after it has closed.
        area = map.MapPrint().Layout().Area();
        map.MapPrint().BitBtn2->click();
    });
    map.N3Click();
    // The 400 by 300 square is the only object on page 0 of the test map.
    EXPECT_EQ(area.W, 400);
    EXPECT_EQ(area.H, 300);
    // Page 1 holds nothing: the dialog does not open.
    map.SelectPage(1);
    map.N3Click();
    EXPECT_FALSE(map.MapPrint().isVisible());
}

}  // namespace
}  // namespace kartolo::test
