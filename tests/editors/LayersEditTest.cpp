// The layers editor driven through its lists and menus, its dialogs answered
// through the dialog library.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include "EditorTestKit.h"
#include "base/Cp1251.h"
#include "base/RecordingCanvas.h"
#include "editors/MapLayerList.h"
#include "editors/MapLayersEdit.h"
#include "model/MapDocument.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo {
namespace {

using test::PressButton;
using test::TDialogAnswers;

// Each test gets a new document with one page and an editor that observes the document's layer
// lists. The editor shows nothing until a test calls ShowPage, and the three counters record how
// often it raised each of its events.
class LayersEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = doc->Pages()->Page(doc->Pages()->Add());
        doc->Pages()->SetLayerListObserver(&edit);
        test::UseBuiltLibrary(edit.Dialogs());
        edit.OnMapVisibleChange = [this](TMapLayersEdit*) { ++mapVisible; };
        edit.OnCommsVisibleChange = [this](TMapLayersEdit*) { ++commsVisible; };
        edit.OnEditChange = [this](TMapLayersEdit*) { ++editChanges; };
        edit.show();
    }
    // Members are destroyed in reverse order, so edit goes before doc. Taking the observer out
    // first keeps the pages from calling an editor that is gone.
    void TearDown() override { doc->Pages()->SetLayerListObserver(nullptr); }

    // Changes the document directly, not through the editor. After ShowPage, a new line in the
    // list can therefore only come from the observer.
    TMapObjects* AddLayer(const char* name, int objects = 0)
    {
        TMapObjects* layer = page->Layer(page->AddLayer());
        layer->Params()->SetText(LayerParam::Name, Cp1251::FromUtf8(name));
        for (int i = 0; i < objects; ++i) layer->Add(ObjectBitmap);
        return layer;
    }
    void AddLayers(std::initializer_list<const char*> names)
    {
        for (const char* name : names) AddLayer(name);
    }
    // The counterpart of AddLayer for the levels of the page, which are a list of their own with
    // their own current index.
    TMapComms* AddLevel(const char* name, int objects = 0)
    {
        TMapComms* level = page->CommLevels()->Layer(page->CommLevels()->Add());
        level->Params()->SetText(CommLevelParam::LevelName, Cp1251::FromUtf8(name));
        for (int i = 0; i < objects; ++i) level->Add();
        return level;
    }
    // Reads the names from the document in its Cp1251 form, whereas Lines gives the Unicode text
    // that the list displays.
    std::vector<std::string> LayerNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < page->LayerCount(); ++i)
            names.push_back(page->Layer(i)->Params()->GetText(LayerParam::Name));
        return names;
    }
    static QStringList Lines(const TMapLayerList* list)
    {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    // Item rectangles are in viewport coordinates, which is why the clicks below go to the
    // viewport and not to the list itself.
    static QPoint Centre(TMapLayerList* list, int line) { return list->visualItemRect(list->item(line)).center(); }
    void ShowLevels()
    {
        edit.SetActivePageIndex(TMapLayersEdit::LevelsTab);
        // Changing the tab raises OnEditChange as well; the reset lets a test count only what it
        // does afterwards.
        editChanges = 0;
    }
    static void Click(TMapLayerList* list, int line)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Centre(list, line));
    }
    // A click first, as a person's double click starts: the view ignores a
    // synthetic double click that is the first mouse event it ever sees.
    static void DoubleClick(TMapLayerList* list, int line)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Centre(list, line));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, Centre(list, line));
    }
    // Only a context menu event reaches the list, without a mouse press, so the selected line
    // stays what it was even though the point is near the top. The commands act on that selection,
    // so tests choose a line first.
    static bool Choose(TMapLayerList* list, const char* item)
    {
        return test::ChooseFromPopup(list->viewport(), QPoint(5, 5), item);
    }

    Ref<TMapDocument> doc = MakeRef<TMapDocument>();
    TMapPage* page = nullptr;
    TMapLayersEdit edit;
    int mapVisible = 0, commsVisible = 0, editChanges = 0;
};

// The current layer and level are set before the page is shown, so the selection has to be taken
// from the page and not from a click.
TEST_F(LayersEditTest, ShowsNamesAndSelectsTheCurrentLayerAndLevel)
{
    AddLayers({"Дома", "Дороги", "Реки"});
    AddLevel("Вода");
    AddLevel("Газ");
    page->SetCurrentLayer(1);
    page->CommLevels()->SetCurrentLevel(1);
    edit.ShowPage(page);
    EXPECT_EQ(Lines(edit.LayerList()), QStringList({"Дома", "Дороги", "Реки"}));
    EXPECT_EQ(edit.LayerList()->SelectedLine(), 1);
    EXPECT_EQ(Lines(edit.LevelList()), QStringList({"Вода", "Газ"}));
    EXPECT_EQ(edit.LevelList()->SelectedLine(), 1);
    // A null page is allowed and empties both lists.
    edit.ShowPage(nullptr);
    EXPECT_EQ(edit.LayerList()->count(), 0);
    EXPECT_EQ(edit.LevelList()->count(), 0);
}

TEST_F(LayersEditTest, FollowsTheLayerListOfItsPageAndForgetsADeletedPage)
{
    AddLayer("A");
    edit.ShowPage(page);
    // Nothing is called on the editor after this; the second line must arrive by notification.
    AddLayer("B");
    EXPECT_EQ(edit.LayerList()->count(), 2);
    AddLevel("L");
    EXPECT_EQ(edit.LevelList()->count(), 1);
    doc->Pages()->Delete(0);
    // The page object is gone with the deletion, so from here on the test asks only the editor.
    EXPECT_EQ(edit.Page(), nullptr);
    EXPECT_EQ(edit.LayerList()->count(), 0);
}

// The last layer of a page cannot be deleted. The box that says so has nothing to decide: its
// first button only closes it, the layer stays and no change of the map is reported.
TEST_F(LayersEditTest, DeletingTheOnlyLayerWarnsAndKeepsIt)
{
    AddLayer("A");
    page->SetCurrentLayer(0);
    edit.ShowPage(page);
    TDialogAnswers answers([](QDialog& d) { PressButton(d, "Button1"); });
    ASSERT_TRUE(answers.Installed());
    ASSERT_TRUE(Choose(edit.LayerList(), "Удалить слой"));
    EXPECT_EQ(answers.captions, std::vector<QString>({"Удаление слоя"}));
    EXPECT_EQ(answers.texts, std::vector<QString>({"Невозможно удалить единственный слой!"}));
    EXPECT_EQ(page->LayerCount(), 1);
    EXPECT_EQ(mapVisible, 0);
}

TEST_F(LayersEditTest, ALayerWithObjectsGoesOnlyOnTheFirstButton)
{
    AddLayer("A");
    AddLayer("B", 2);
    page->SetCurrentLayer(1);
    edit.ShowPage(page);
    {
        TDialogAnswers no([](QDialog& d) { PressButton(d, "Button2"); });
        ASSERT_TRUE(Choose(edit.LayerList(), "Удалить слой"));
        EXPECT_EQ(no.texts, std::vector<QString>({"Удаляется слой, содержащий объекты! Продолжить?"}));
    }
    EXPECT_EQ(page->LayerCount(), 2);
    // A declined deletion must not report a change of the map either.
    EXPECT_EQ(mapVisible, 0);
    TDialogAnswers yes([](QDialog& d) { PressButton(d, "Button1"); });
    ASSERT_TRUE(Choose(edit.LayerList(), "Удалить слой"));
    EXPECT_EQ(LayerNames(), std::vector<std::string>({"A"}));
    // Index 1 went with the layer, so the current layer falls back to the one before it.
    EXPECT_EQ(page->CurrentLayer(), 0);
    EXPECT_EQ(edit.LayerList()->SelectedLine(), 0);
    EXPECT_EQ(mapVisible, 1);
}

TEST_F(LayersEditTest, AnEmptyLayerGoesWithoutAQuestion)
{
    AddLayer("A", 1);
    AddLayer("B");
    AddLayer("C", 1);
    page->SetCurrentLayer(1);
    edit.ShowPage(page);
    // The step would decline, so if a question were asked after all, layer B would stay and the
    // check of the names would fail as well.
    TDialogAnswers answers([](QDialog& d) { PressButton(d, "Button2"); });
    ASSERT_TRUE(Choose(edit.LayerList(), "Удалить слой"));
    EXPECT_TRUE(answers.captions.empty());
    EXPECT_EQ(LayerNames(), std::vector<std::string>({"A", "C"}));
    EXPECT_EQ(mapVisible, 1);
}

// With no line selected the new layer is put at index 0. The proposed name is the number of layers
// plus one, so three layers give Layer4, wherever the layer goes.
TEST_F(LayersEditTest, NewLayerWithoutSelectionGoesFirstNamedByTheCount)
{
    AddLayers({"A", "B", "C"});
    edit.ShowPage(page);
    // Showing a page whose current layer was never set selects no line, which is the state this
    // test depends on.
    ASSERT_EQ(edit.LayerList()->SelectedLine(), -1);
    QString shownKey, shownName;
    TDialogAnswers answers([&](QDialog& d) {
        shownKey = test::EditText(d, "EDIT_0");
        shownName = test::EditText(d, "EDIT_256");
        PressButton(d, "OKBUTTON_1");
    });
    ASSERT_TRUE(Choose(edit.LayerList(), "Новый слой"));
    EXPECT_EQ(answers.captions, std::vector<QString>({"Параметры нового слоя"}));
    EXPECT_EQ(shownKey, "ID_NEW_LAYER");
    EXPECT_EQ(shownName, "Layer4");
    EXPECT_EQ(LayerNames(), std::vector<std::string>({"Layer4", "A", "B", "C"}));
    EXPECT_EQ(page->Layer(0)->Params()->GetText(LayerParam::Key), "ID_NEW_LAYER");
    EXPECT_EQ(page->CurrentLayer(), 0);
    EXPECT_EQ(edit.LayerList()->SelectedLine(), 0);
}

// The clicked line is 1, so the new layer takes index 2, pushes C to 3 and becomes the current
// one.
TEST_F(LayersEditTest, NewLayerGoesAfterTheSelectedLineWithTheTypedTexts)
{
    AddLayers({"A", "B", "C"});
    edit.ShowPage(page);
    Click(edit.LayerList(), 1);
    TDialogAnswers answers([](QDialog& d) {
        test::SetEdit(d, "EDIT_0", "ROADS");
        test::SetEdit(d, "EDIT_256", QString::fromUtf8("Дороги"));
        PressButton(d, "OKBUTTON_1");
    });
    ASSERT_TRUE(Choose(edit.LayerList(), "Новый слой"));
    // The document holds the typed name in Cp1251, while the list line two checks below shows it
    // in Unicode.
    EXPECT_EQ(LayerNames(), std::vector<std::string>({"A", "B", Cp1251::FromUtf8("Дороги"), "C"}));
    EXPECT_EQ(page->Layer(2)->Params()->GetText(LayerParam::Key), "ROADS");
    EXPECT_EQ(edit.LayerList()->item(2)->text(), "Дороги");
    EXPECT_EQ(page->CurrentLayer(), 2);
}

// The dialog is filled from the layer, and Ok writes it back to the same object. The list line
// must follow without another ShowPage.
TEST_F(LayersEditTest, PropertiesStoreWhatTheDialogGivesBack)
{
    TMapObjects* layer = AddLayer("A");
    layer->Params()->SetText(LayerParam::Key, "K");
    edit.ShowPage(page);
    Click(edit.LayerList(), 0);
    QString shownKey;
    TDialogAnswers answers([&](QDialog& d) {
        shownKey = test::EditText(d, "EDIT_0");
        test::SetEdit(d, "EDIT_256", "Renamed");
        PressButton(d, "OKBUTTON_1");
    });
    ASSERT_TRUE(Choose(edit.LayerList(), "Свойства"));
    EXPECT_EQ(shownKey, "K");
    EXPECT_EQ(layer->Params()->GetText(LayerParam::Name), "Renamed");
    EXPECT_EQ(edit.LayerList()->item(0)->text(), "Renamed");
}

TEST_F(LayersEditTest, UpAndDownSwapWithTheNeighbourAndAlwaysNotify)
{
    AddLayers({"A", "B", "C"});
    edit.ShowPage(page);
    Click(edit.LayerList(), 0);
    ASSERT_TRUE(Choose(edit.LayerList(), "Вниз"));
    EXPECT_EQ(LayerNames(), std::vector<std::string>({"A", "B", "C"}));
    // The event is raised though nothing moved, so a handler cannot take it as proof of a new
    // order.
    EXPECT_EQ(mapVisible, 1);
    EXPECT_EQ(edit.LayerList()->count(), 3);
    ASSERT_TRUE(Choose(edit.LayerList(), "Вверх"));
    EXPECT_EQ(LayerNames(), std::vector<std::string>({"B", "A", "C"}));
    // The selection follows the moved layer, A, from index 0 to 1 and does not stay with the line.
    EXPECT_EQ(page->CurrentLayer(), 1);
    EXPECT_EQ(edit.LayerList()->SelectedLine(), 1);
    EXPECT_EQ(mapVisible, 2);
    Click(edit.LayerList(), 2);
    ASSERT_TRUE(Choose(edit.LayerList(), "Вверх"));
    EXPECT_EQ(LayerNames(), std::vector<std::string>({"B", "A", "C"}));
}

TEST_F(LayersEditTest, ClicksChooseTheCurrentLayerAndLevel)
{
    AddLayers({"A", "B"});
    AddLevel("L1");
    AddLevel("L2");
    edit.ShowPage(page);
    Click(edit.LayerList(), 1);
    EXPECT_EQ(page->CurrentLayer(), 1);
    EXPECT_EQ(editChanges, 1);
    ShowLevels();
    Click(edit.LevelList(), 1);
    EXPECT_EQ(page->CommLevels()->CurrentLevel(), 1);
    // ShowLevels set the counter back to 0, so this 1 belongs to the click on the level alone.
    EXPECT_EQ(editChanges, 1);
}

// Each double click switches once, although the helper sends a single click before it. The sign
// and the event follow every switch: the eye goes with the first and returns with the second.
TEST_F(LayersEditTest, DoubleClickSwitchesALayer)
{
    AddLayers({"A", "B"});
    edit.ShowPage(page);
    DoubleClick(edit.LayerList(), 1);
    EXPECT_FALSE(page->Layer(1)->Visible());
    EXPECT_EQ(edit.LayerList()->SignOf(1), TLayerSign::None);
    EXPECT_EQ(mapVisible, 1);
    DoubleClick(edit.LayerList(), 1);
    EXPECT_TRUE(page->Layer(1)->Visible());
    EXPECT_EQ(edit.LayerList()->SignOf(1), TLayerSign::Eye);
    EXPECT_EQ(mapVisible, 2);
}

// Hidden and visible are separate states of a level. While it is hidden, a double click changes
// nothing and the mark stays an exclamation; once it is accessible, its visible state, true all
// along, shows as the eye.
TEST_F(LayersEditTest, AHiddenLevelIgnoresDoubleClicksUntilMadeAccessible)
{
    AddLevel("L")->SetHidden(true);
    edit.ShowPage(page);
    ShowLevels();
    TMapComms* level = page->CommLevels()->Layer(0);
    DoubleClick(edit.LevelList(), 0);
    EXPECT_TRUE(level->Visible());
    EXPECT_EQ(commsVisible, 0);
    EXPECT_EQ(edit.LevelList()->SignOf(0), TLayerSign::Exclamation);
    ASSERT_TRUE(Choose(edit.LevelList(), "Скрытый/Доступный"));
    EXPECT_FALSE(level->Hidden());
    // Making the level accessible does not raise the visibility event; only the double click below
    // does.
    EXPECT_EQ(commsVisible, 0);
    EXPECT_EQ(edit.LevelList()->SignOf(0), TLayerSign::Eye);
    DoubleClick(edit.LevelList(), 0);
    EXPECT_FALSE(level->Visible());
    EXPECT_EQ(edit.LevelList()->SignOf(0), TLayerSign::None);
    EXPECT_EQ(commsVisible, 1);
}

// Read-only takes away the menus, and with them adding and deleting, but not the switching of
// visibility.
TEST_F(LayersEditTest, ReadOnlyOffersNoMenuButDoubleClicksStillSwitch)
{
    AddLayer("A");
    AddLevel("L");
    edit.ShowPage(page);
    edit.set_ReadOnly(true);
    // False means that no menu opened at all: a menu lacking the item would have failed the test
    // inside ChooseFromPopup.
    EXPECT_FALSE(Choose(edit.LayerList(), "Новый слой"));
    DoubleClick(edit.LayerList(), 0);
    EXPECT_FALSE(page->Layer(0)->Visible());
    ShowLevels();
    EXPECT_FALSE(Choose(edit.LevelList(), "Новый уровень"));
    DoubleClick(edit.LevelList(), 0);
    EXPECT_FALSE(page->CommLevels()->Layer(0)->Visible());
    EXPECT_EQ(page->LayerCount(), 1);
    EXPECT_EQ(page->CommLevels()->Count(), 1);
    edit.set_ReadOnly(false);
    TDialogAnswers answers([](QDialog& d) { PressButton(d, "OKBUTTON_1"); });
    EXPECT_TRUE(Choose(edit.LevelList(), "Новый уровень"));
    EXPECT_EQ(page->CommLevels()->Count(), 2);
}

// Follows two levels through their life. The first gets an object, so its deletion asks; the
// second is empty and goes at once. Unlike the last layer of a page, the last level may be
// deleted.
TEST_F(LayersEditTest, NewAndDeletedLevels)
{
    edit.ShowPage(page);
    ShowLevels();
    QString shownName;
    {
        TDialogAnswers answers([&](QDialog& d) {
            shownName = test::EditText(d, "EDIT_256");
            PressButton(d, "OKBUTTON_1");
        });
        ASSERT_TRUE(Choose(edit.LevelList(), "Новый уровень"));
        EXPECT_EQ(answers.captions, std::vector<QString>({"Параметры нового уровня"}));
    }
    // The proposed number is again the count plus one, here of an empty list.
    EXPECT_EQ(shownName, "Level1");
    TMapCommLevels& levels = *page->CommLevels();
    ASSERT_EQ(levels.Count(), 1);
    EXPECT_EQ(levels.Layer(0)->LevelKey(), "ID_NEW_LEVEL");
    EXPECT_EQ(levels.CurrentLevel(), 0);
    // One object is enough to make the first deletion below ask its question.
    levels.Layer(0)->Add();
    AddLevel("Empty");
    Click(edit.LevelList(), 0);
    TDialogAnswers yes([](QDialog& d) { PressButton(d, "Button1"); });
    ASSERT_TRUE(Choose(edit.LevelList(), "Удалить уровень"));
    EXPECT_EQ(yes.texts, std::vector<QString>({"Удаляется уровень, содержащий объекты! Продолжить?"}));
    ASSERT_EQ(levels.Count(), 1);
    // The level called Empty has moved up to index 0 and is now the current one.
    EXPECT_EQ(levels.CurrentLevel(), 0);
    EXPECT_EQ(commsVisible, 1);
    ASSERT_TRUE(Choose(edit.LevelList(), "Удалить уровень"));
    // Still the one question of the first deletion; the empty level added none.
    EXPECT_EQ(yes.captions.size(), 1u);
    EXPECT_EQ(levels.Count(), 0);
    // With no level left there is no current one, which is -1 and not 0.
    EXPECT_EQ(levels.CurrentLevel(), -1);
    EXPECT_EQ(commsVisible, 2);
}

TEST_F(LayersEditTest, ChangingTheTabClearsSelectionMarks)
{
    TMapObjects* layer = AddLayer("A", 2);
    layer->Item(1)->SetSelected(true);
    edit.ShowPage(page);
    // Clicks the tab itself and does not set the index from code, so the whole path from the mouse
    // to the event is tested.
    QTest::mouseClick(edit.Tabs()->tabBar(), Qt::LeftButton, {},
                      edit.Tabs()->tabBar()->tabRect(TMapLayersEdit::LevelsTab).center());
    EXPECT_EQ(edit.ActivePageIndex(), TMapLayersEdit::LevelsTab);
    // The mark was on an object of the layer, and leaving the layers tab takes it off in the
    // document too.
    EXPECT_FALSE(layer->Item(1)->Selected());
    EXPECT_EQ(editChanges, 1);
}

TEST_F(LayersEditTest, MenusAreOwnerDrawnTallerWithAStripAtTheLeft)
{
    // A plain menu with the same caption gives the height that the current style and font would
    // use, so the check holds on any platform font.
    QMenu plain;
    plain.addAction(QString::fromUtf8("Новый слой"));
    plain.adjustSize();
    QMenu* menu = edit.LayerMenu();
    menu->adjustSize();
    const QRect item = menu->actionGeometry(menu->actions().first());
    EXPECT_EQ(item.height(), plain.actionGeometry(plain.actions().first()).height() + 20);
    const QImage picture = menu->grab().toImage();
    // Five pixels in from the left lies the tinted strip; near the right edge the item is white.
    EXPECT_EQ(picture.pixelColor(item.left() + 5, item.center().y()), QColor(0xE0, 0xE0, 0xFF));
    EXPECT_EQ(picture.pixelColor(item.right() - 2, item.center().y()), QColor(Qt::white));
}

// The eye of a shown layer and the exclamation mark of a hidden level, on a
// line from (0, 20) to (200, 40).
TEST(LayerLineDrawing, SignsSitAtTheLeftOfTheName)
{
    // The coordinates follow from the line's top at 20 and bottom at 40: the ellipse inside the
    // eye spans 27 to 33, around the middle at 30, and the exclamation mark is a stroke from 22 to
    // 33 over a dot from 34 to 38.
    struct Row {
        TLayerSign sign;
        TBrush brush;  // the eye is hollow on the line's colour, the mark filled red
        std::vector<std::string> shapes;
    } rows[] = {
        {TLayerSign::Eye, TBrush::Solid(0xC0C0C0),
         {"Rectangle(3,23,18,37)", "Polyline((15,25),(5,30),(15,35))", "Ellipse(11,27,15,33)"}},
        {TLayerSign::Exclamation, TBrush::Solid(0x0000FF), {"Ellipse(10,22,13,33)", "Ellipse(10,34,13,38)"}},
        {TLayerSign::None, {}, {}},
    };
    for (const Row& row : rows) {
        RecordingCanvas canvas(200, 60);
        DrawLayerLine(canvas, 0, 20, 200, 40, "Газ", row.sign, 0xC0C0C0, 0);
        std::vector<std::string> shapes;
        for (const TCanvasCall& call : canvas.Calls()) {
            if (call.Op == CanvasOp::FillRect) {
                EXPECT_EQ(call.Describe(), "FillRect(0,20,200,40,0xC0C0C0)");
            }
            if (call.Op == CanvasOp::Text) {
                // The name starts at x = 40 with or without a sign, so the names in a list stay
                // aligned.
                EXPECT_EQ(call.Describe(), "Text(40,22,\"Газ\")");
            }
            if (call.Op == CanvasOp::Rectangle || call.Op == CanvasOp::Polyline || call.Op == CanvasOp::Ellipse) {
                shapes.push_back(call.Describe());
                EXPECT_EQ(call.State.Pen, TPen::Solid(1, 0x0000FF));
                // The row without a sign has no shapes, so its empty brush is never compared.
                EXPECT_EQ(call.State.Brush, row.brush);
            }
        }
        // Compares the order of drawing as well, and for the row without a sign requires that no
        // shape was drawn.
        EXPECT_EQ(shapes, row.shapes);
    }
}

}  // namespace
}  // namespace kartolo
