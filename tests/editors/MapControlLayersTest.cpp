// The map control's layers editors: the internal one, an attached layer
// inspector, and the OnLayersChange event they raise.
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

#include "base/Cp1251.h"
#include "control/Zelcitymap.h"
#include "editors/MapLayerList.h"
#include "editors/Mapobjectedit.h"
#include "model/MapObjects.h"
#include "model/MapPages.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

// Checks that one layers editor at a time follows the map's current page and that edits in it
// reach the control's event. The fixture gives a fresh map two layers and records the tab number
// of each OnLayersChange in changes. Tests swap pages, attach or destroy an inspector,
// double-click list lines, and compare the editor's page, its line count and the recorded tabs.
class MapControlLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map.resize(400, 300);
        // Installed before the layers are added, so the exact lists expected later also show that
        // AddLayer on the page raises no event.
        map.OnLayersChange = [this](TZelCityMap* sender, int tab) {
            EXPECT_EQ(sender, &map);
            changes.push_back(tab);
        };
        map.CurrentPage()->AddLayer();
        map.CurrentPage()->AddLayer();
    }

    // Item rectangles are in viewport coordinates, hence the events go to the viewport. Callers
    // show the editor first.
    static void DoubleClick(TMapLayerList* list, int line)
    {
        const QPoint at = list->visualItemRect(list->item(line)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    TZelCityMap map;
    std::vector<int> changes;
};

TEST_F(MapControlLayersTest, TheInternalEditorFollowsTheCurrentPage)
{
    TMapLayersEdit* edit = map.InternalLayersEdit();
    EXPECT_EQ(edit->Page(), map.CurrentPage());
    EXPECT_EQ(edit->LayerList()->count(), 2);
    map.set_FileName(test::WriteTempFile("layers.zcm", test::FullMapBytes()));
    TMapPage* page = map.CurrentPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(edit->Page(), page);
    ASSERT_EQ(edit->LayerList()->count(), page->LayerCount());
    // The names are read after the editor first saw each layer.
    for (int i = 0; i < page->LayerCount(); ++i)
        EXPECT_EQ(edit->LayerList()->item(i)->text().toStdString(),
                  Cp1251::ToUtf8(page->Layer(i)->Params()->GetText(LayerParam::Name)));
    map.set_FileName("");
    EXPECT_EQ(edit->Page(), map.CurrentPage());
    // The editor has followed the page while hidden; this property only reflects and switches its
    // visibility.
    EXPECT_FALSE(map.get_LayersEdit());
    map.set_LayersEdit(true);
    EXPECT_TRUE(map.get_LayersEdit());
    EXPECT_TRUE(edit->isVisible());
}

TEST_F(MapControlLayersTest, EditorChangesRaiseOnLayersChangeWithTheActiveTab)
{
    TMapLayersEdit* edit = map.InternalLayersEdit();
    edit->show();
    DoubleClick(edit->LayerList(), 1);
    EXPECT_FALSE(map.CurrentPage()->Layer(1)->Visible());
    // Switching tabs raises the event too, with the new index: the final 1 after two zeros.
    edit->SetActivePageIndex(TMapLayersEdit::LevelsTab);
    // The click before the double click chose the layer: that is an edit change too.
    EXPECT_EQ(changes, (std::vector<int>{0, 0, 1}));
}

TEST_F(MapControlLayersTest, AnInspectorTakesThePagesUntilItGoes)
{
    auto inspector = std::make_unique<TMapLayerInspector>();
    map.SetLayerInspector(inspector.get());
    TMapLayersEdit* external = inspector->LayersEdit();
    EXPECT_EQ(external->Page(), map.CurrentPage());
    // Attaching an inspector empties the internal editor, so two editors never show the page
    // together.
    EXPECT_EQ(map.InternalLayersEdit()->Page(), nullptr);
    map.CurrentPage()->AddLayer();
    EXPECT_EQ(external->LayerList()->count(), 3);
    external->show();
    DoubleClick(external->LayerList(), 2);
    EXPECT_EQ(changes, (std::vector<int>{0, 0}));
    map.set_FileName("");
    EXPECT_EQ(external->Page(), map.CurrentPage());
    // The test owns the inspector, the control only refers to it; destroying it must hand the page
    // back to the internal editor.
    inspector.reset();
    EXPECT_EQ(map.CurrentLayersEdit(), map.InternalLayersEdit());
    EXPECT_EQ(map.InternalLayersEdit()->Page(), map.CurrentPage());
    map.CurrentPage()->AddLayer();
    EXPECT_EQ(map.InternalLayersEdit()->LayerList()->count(), 1);
}

TEST_F(MapControlLayersTest, AnInspectorOutlivingTheControlKeepsNothingOfIt)
{
    TMapLayerInspector inspector;
    int hostChanges = 0;
    {
        // The inner scope destroys this control before the inspector, which must then drop its
        // page pointer.
        TZelCityMap other;
        other.SetLayerInspector(&inspector);
        ASSERT_TRUE(inspector.LayersEdit()->Page());
    }
    EXPECT_EQ(inspector.LayersEdit()->Page(), nullptr);
    inspector.set_OnMapVisibleChange([&](TMapLayersEdit*) { ++hostChanges; });
    inspector.set_MapPage(map.CurrentPage());
    inspector.set_Visible(true);
    DoubleClick(inspector.LayersEdit()->LayerList(), 0);
    // One call, not two: the selecting click does not count as a visibility change.
    EXPECT_EQ(hostChanges, 1);
}

}  // namespace
}  // namespace kartolo
