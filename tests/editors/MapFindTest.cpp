// The find window of the map control: the search through its widgets, the
// chained lines, the result texts, centring the map, and the one window of
// the process.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "base/Cp1251.h"
#include "control/Zelcitymap.h"
#include "editors/MapFind.h"
#include "model/MapObjects.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

// Runs searches through the find window as a user would: text goes into the memo, the button is
// clicked, and the result list is read back. The fixture fills one page with a layer of streets
// and a layer of houses that name a street as owner, then opens the window. That window is shared
// by the process and comes with the most recently created map control, so find is fetched after
// map exists and is stale once another control replaces it.
class MapFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map.resize(400, 300);
        page = map.CurrentPage();
        streets = AddLayer("Улицы");
        houses = AddLayer("Дома");
        AddObject(streets, "Улица Ленина", "");
        AddObject(streets, "проспект Мира", "");
        // Each house covers one case: an owner spelled exactly like the street, the same owner in
        // small letters, no owner, and no name but a caption.
        AddObject(houses, "Дом 5", "Улица Ленина");
        AddObject(houses, "дом 7", "улица ленина");
        AddObject(houses, "Дом 9", "");
        AddObject(houses, "", "Улица Ленина", "Дом у реки");
        page->CommLevels()->Add();
        map.ShowFindDialog();
        find = TMapFind::Instance();
    }

    TMapObjects* AddLayer(const char* name)
    {
        TMapObjects* layer = page->Layer(page->AddLayer());
        layer->Params()->SetText(LayerParam::Name, Cp1251::FromUtf8(name));
        return layer;
    }
    // Literals here are UTF-8 while the model keeps Cp1251, so each text is converted before it is
    // stored.
    TMapObject* AddObject(TMapObjects* layer, const char* name, const char* owner, const char* caption = "")
    {
        TMapObject* object = layer->Item(layer->Add(ObjectBitmap));
        object->Params()->SetText(MapObjectParam::Name, Cp1251::FromUtf8(name));
        object->Params()->SetText(MapObjectParam::Owner, Cp1251::FromUtf8(owner));
        object->Params()->SetText(MapObjectParam::Caption, Cp1251::FromUtf8(caption));
        return object;
    }
    // Returns whatever the list holds after the click. A search that does nothing therefore
    // returns the lines of the previous one, which the empty memo test relies on.
    QStringList Search(const char* text)
    {
        find->Memo()->setPlainText(QString::fromUtf8(text));
        QTest::mouseClick(find->FindButton(), Qt::LeftButton);
        QStringList lines;
        for (int i = 0; i < find->ResultList()->count(); ++i) lines << find->ResultList()->item(i)->text();
        return lines;
    }

    // What "дом" finds in any letter case: the owner, then the name or the caption.
    static QStringList AllHouses()
    {
        // Owner and name are joined without a separator. The last object has no name, so its
        // caption stands in; the lines keep the order in which the objects were added.
        return {"Улица ЛенинаДом 5", "улица ленинадом 7", "Дом 9", "Улица ЛенинаДом у реки"};
    }

    TZelCityMap map;
    TMapPage* page = nullptr;
    TMapObjects* streets = nullptr;
    TMapObjects* houses = nullptr;
    TMapFind* find = nullptr;
};

TEST_F(MapFindTest, EscapeHidesTheWindow)
{
    find->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    find->activateWindow();
    // The key goes to the memo, where a user would be typing, and must still close the window
    // around it.
    QTest::keyClick(find->Memo(), Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
}

TEST_F(MapFindTest, CapitalsFindMixedCaseCyrillicNames)
{
    ASSERT_TRUE(find);
    // Three houses have this text in their owner, yet only the street is listed: a single line is
    // matched against names and captions, not owners.
    EXPECT_EQ(Search("УЛИЦА"), QStringList({"Улица Ленина"}));
    EXPECT_EQ(find->Tabs()->currentIndex(), TMapFind::ResultsTab);
    EXPECT_EQ(Search("ДОМ"), AllHouses());
}

TEST_F(MapFindTest, ASecondLineSearchesWhatTheFirstLineFoundOwns)
{
    // Not "дом 7": the owner is compared letter for letter; not "Дом 9": it has no owner.
    EXPECT_EQ(Search("ленина\nдом"), QStringList({"Улица ЛенинаДом 5", "Улица ЛенинаДом у реки"}));
    EXPECT_EQ(find->Results().size(), 2u);
    // The first line does find a street, but no object names it as owner, so the second line has
    // nothing to search.
    EXPECT_EQ(Search("проспект\nдом"), QStringList());
}

TEST_F(MapFindTest, AnEmptyLineFindsNothingAndAnEmptyMemoDoesNothing)
{
    // An empty first line matches nothing rather than everything, which leaves the second line
    // without owners.
    EXPECT_EQ(Search("\nдом"), QStringList());
    EXPECT_EQ(Search(""), QStringList());
    find->Tabs()->setCurrentIndex(TMapFind::CriteriaTab);
    Search("дом");
    // The search has just switched to the results tab. Going back to the criteria tab lets the
    // last check prove that an empty memo neither switches tabs nor clears the list.
    find->Tabs()->setCurrentIndex(TMapFind::CriteriaTab);
    EXPECT_EQ(Search(""), AllHouses());
    EXPECT_EQ(find->Tabs()->currentIndex(), TMapFind::CriteriaTab);
}

TEST_F(MapFindTest, TheLayerBoxLimitsTheSearchAndTheLevelBoxDoesNot)
{
    // One entry for all layers plus the two layers, so layer n sits at index n + 1.
    ASSERT_EQ(find->LayerBox()->count(), 3);
    EXPECT_EQ(find->LayerBox()->itemText(0), "Все слои");
    EXPECT_EQ(find->LevelBox()->count(), 2);
    find->LevelBox()->setCurrentIndex(1);
    find->LayerBox()->setCurrentIndex(1);
    EXPECT_EQ(Search("а"), QStringList({"Улица Ленина", "проспект Мира"}));
    find->LayerBox()->setCurrentIndex(2);
    // With only the houses searched, no name contains the first line's text, so the chain ends
    // there even though houses have that owner.
    EXPECT_EQ(Search("ленина\nдом"), QStringList());
    find->LayerBox()->setEditText("Дом");
    // The typed text is no layer's full name (the layer has one letter more). It finds nothing
    // instead of falling back to all layers.
    EXPECT_EQ(Search("дом"), QStringList());
}

TEST_F(MapFindTest, DoubleClickCentresTheMapOnTheCaptionPoint)
{
    // At scale 200 a map unit takes two pixels, so half of the 400 by 300 control spans 100 by 75
    // units.
    page->SetScale(200);
    TMapObject* house = houses->Item(0);
    house->SetX(1000);
    house->SetY(2000);
    // Caption coordinates are offsets from the object: 1000 + 10 and 2000 + 20 give the point
    // (1010, 2020).
    house->SetCaptionX(10);
    house->SetCaptionY(20);
    Search("Дом 5");
    QListWidget* results = find->ResultList();
    ASSERT_EQ(results->count(), 1);
    const QPoint line = results->visualItemRect(results->item(0)).center();
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, line);
    // (1010 - 200 * 100 / 200, 2020 - 150 * 100 / 200)
    EXPECT_EQ(page->GetViewCoord(), (TPoint{910, 1945}));
    // The found point is marked for a moment over the picture; the
    // object's selected flag is left alone.
    ASSERT_TRUE(map.FoundMark());
    EXPECT_EQ(*map.FoundMark(), (TPoint{1010, 2020}));
    EXPECT_FALSE(house->Selected());
    const QImage picture = map.grab().toImage();
    // The found point lies at the control's centre, (200, 150), so the pixel at (214, 150) falls
    // on the red ring drawn around it.
    const QColor ring = picture.pixelColor(map.width() / 2 + 14, map.height() / 2);
    EXPECT_GT(ring.red(), 200);
    EXPECT_LT(ring.green(), 100);
}

TEST_F(MapFindTest, ShowingPlacesTheWindowAndStartsAfresh)
{
    Search("дом");
    map.ShowFindDialog(page, 30, 40);
    EXPECT_TRUE(map.get_FindDialog());
    EXPECT_EQ(find->pos(), QPoint(30, 40));
    EXPECT_TRUE(find->Memo()->toPlainText().isEmpty());
    EXPECT_EQ(find->Tabs()->currentIndex(), TMapFind::CriteriaTab);
    EXPECT_TRUE(find->Results().empty());
    EXPECT_EQ(find->ResultList()->count(), 0);
    // Coordinates of -1 ask for the window to be centred on the primary screen.
    map.ShowFindDialog(page, -1, -1);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(find->pos(), QPoint((screen.width() - find->width()) / 2, (screen.height() - find->height()) / 2));
    find->hide();
    EXPECT_FALSE(map.get_FindDialog());
    // With this page deleted there is nothing to search, and the window must stay hidden when
    // asked for.
    map.Document()->Pages()->Delete(0);
    map.ShowFindDialog();
    EXPECT_FALSE(map.get_FindDialog());
}

TEST_F(MapFindTest, AFreshDocumentTakesTheWindowToItsPage)
{
    Search("дом");
    map.set_FileName("");
    // The window follows without being shown again, and its results go because they belonged to
    // the former page.
    EXPECT_EQ(find->Page(), map.CurrentPage());
    EXPECT_EQ(find->ResultList()->count(), 0);
    EXPECT_EQ(find->LayerBox()->count(), 1);
}

TEST_F(MapFindTest, AnOpenedMapTakesTheWindowToItsPage)
{
    Search("дом");
    map.set_FileName(test::WriteTempFile("find-open.zcm", test::FullMapBytes()));
    ASSERT_EQ(map.Document()->Pages()->Count(), 2);
    EXPECT_EQ(find->Page(), map.CurrentPage());
    EXPECT_EQ(find->ResultList()->count(), 0);
    EXPECT_EQ(find->LayerBox()->count(), map.CurrentPage()->LayerCount() + 1);
}

TEST_F(MapFindTest, TheLatestMapControlOwnsTheProcessWindow)
{
    auto second = std::make_unique<TZelCityMap>();
    TMapFind* secondFind = TMapFind::Instance();
    ASSERT_NE(secondFind, find);
    // The older control has no window of its own any more: it shows the newer control's window,
    // turned to its own page.
    map.ShowFindDialog();
    EXPECT_TRUE(secondFind->isVisible());
    EXPECT_EQ(secondFind->Page(), page);
    second.reset();
    EXPECT_EQ(TMapFind::Instance(), nullptr);
    map.ShowFindDialog();
    // Once the owning control is gone, the older one does not create a replacement.
    EXPECT_FALSE(map.get_FindDialog());
}

}  // namespace
}  // namespace kartolo
