/*
 * Drives a real map control through its public face: it opens files and URLs, sends mouse and key
 * events, and looks at the view origin, the events raised and the painted pixels. Map files are
 * built in memory and written to temporary files, or served by a local HTTP server for the URL
 * tests, which redirect the cache through APPDATA. Events are delivered synchronously, so their
 * effects can be checked on the next line. Opening a file recentres the view, so tests that click
 * at fixed pixels set scale and origin after opening.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "base/FileIO.h"
#include "control/MapCache.h"
#include "control/Zelcitymap.h"
#include "model/MapFileWriter.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "support/CapturedMessages.h"
#include "support/LocalHttpServer.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

// One page: a map object under a network object at (100, 100), both 40 units
// wide, and a hidden layer with an object at (300, 300).
std::vector<uint8_t> ClickMapBytes()
{
    // The document is built through the model and written out, so the tests open it as they would
    // a file from disk.
    TMapDocument doc;
    TMapPage* page = doc.Pages()->Page(doc.Pages()->Add());
    TMapObjects* layer = page->Layer(page->AddLayer());
    TMapObject* square = layer->Item(layer->Add(ObjectBitmap));
    // The square covers 80 to 120 on both axes, which puts its centre at (100, 100).
    square->SetX(80), square->SetY(80), square->SetWidth(40), square->SetHeight(40);
    TMapObjects* hidden = page->Layer(page->AddLayer());
    hidden->SetVisible(false);
    TMapObject* secret = hidden->Item(hidden->Add(ObjectBitmap));
    // It covers 280 to 320 on both axes, clear of the square, so a click there can hit nothing
    // else.
    secret->SetX(280), secret->SetY(280), secret->SetWidth(40), secret->SetHeight(40);
    TMapCommLevels& levels = *page->CommLevels();
    TMapComms* level = levels.Layer(levels.Add());
    TMapComm* pipe = level->CommObject(level->Add());
    // The pipe runs through the middle of the square, so (100, 100) lies on both while (85, 85)
    // lies on the square, 15 units from the pipe.
    pipe->AddNode(80, 100);
    pipe->AddNode(120, 100);
    return WriteMapFile(doc, 4);
}

// Shows a control of 400 x 300 pixels and turns short calls into mouse events. A click is a Press
// followed by a Release at the same point; a drag has Move calls between them with the button
// held.
class ZelCityMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map.resize(400, 300);
        map.show();
    }

    void Press(Qt::MouseButton button, QPoint at)
    {
        // sendEvent runs the handlers before it returns, unlike a posted event, which would wait
        // for the event loop.
        QMouseEvent event(QEvent::MouseButtonPress, at, map.mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&map, &event);
    }
    void Move(Qt::MouseButtons held, QPoint at)
    {
        // A move is caused by no button, so the one being held is passed in the set of held
        // buttons.
        QMouseEvent event(QEvent::MouseMove, at, map.mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(&map, &event);
    }
    void Release(Qt::MouseButton button, QPoint at)
    {
        // The released button is the cause of the event and no longer counts as held, as Qt
        // reports it.
        QMouseEvent event(QEvent::MouseButtonRelease, at, map.mapToGlobal(at), button, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&map, &event);
    }

    TZelCityMap map;
};

TEST_F(ZelCityMapTest, EmptyFileNameGivesAFreshDocumentWithOnePage)
{
    // The control has a page even before a file name is set.
    ASSERT_TRUE(map.CurrentPage());
    // The map with two pages is opened first, so that the count of one below proves a replacement.
    map.set_FileName(test::WriteTempFile("full.zcm", test::FullMapBytes()));
    EXPECT_EQ(map.Document()->Pages()->Count(), 2);
    map.set_FileName("");
    EXPECT_EQ(map.Document()->Pages()->Count(), 1);
    EXPECT_EQ(map.CurrentPage()->LayerCount(), 0);
    EXPECT_EQ(map.Document()->Params()->GetText(DocumentParam::MapName), "New map");
}

TEST_F(ZelCityMapTest, OpeningCentresEveryPageOnItsContent)
{
    map.set_FileName(test::WriteTempFile("click.zcm", ClickMapBytes()));
    // The content box varies with the map, so the expected origin is computed from it. A box
    // starting at 80 and 40 wide has its centre at 100, which would put the left edge of the view
    // at 100 - 200 = -100.
    TBox box = map.CurrentPage()->GetSize();
    // 400 x 300 pixels at scale 100: the content's centre is 200, 150 pixels in.
    EXPECT_EQ(map.CurrentPage()->GetViewCoord(),
              (TPoint{box.X + box.Width / 2 - 200, box.Y + box.Height / 2 - 150}));
}

TEST_F(ZelCityMapTest, AFailedOpenKeepsThePreviousMap)
{
    map.set_FileName(test::WriteTempFile("full.zcm", test::FullMapBytes()));
    // Created after the first open, so the list holds what the failing open reports.
    test::CapturedMessages messages;
    map.set_FileName("/nonexistent/map.zcm");
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Ошибка открытия файла"});
    // Two pages are those of the earlier map; a fresh document would have one.
    EXPECT_EQ(map.Document()->Pages()->Count(), 2);
}

TEST_F(ZelCityMapTest, RightDragPansAndAccumulatesSubUnitMoves)
{
    int moves = 0, clicks = 0;
    map.OnMapMove = [&](TZelCityMap*, TMapPage*) { ++moves; };
    map.OnMapObjectClick = [&](TZelCityMap*, TMouseButton, TShiftState, TMapObject*) { ++clicks; };
    TMapPage* page = map.CurrentPage();

    // At scale 200 a unit takes two pixels, so a drag of 10 pixels to the right moves the origin
    // by 5 units to the left and the content follows the pointer.
    page->SetScale(200);
    page->SetViewCoord(0, 0);
    Press(Qt::RightButton, {100, 100});
    Move(Qt::RightButton, {110, 100});
    EXPECT_EQ(page->GetViewCoord(), (TPoint{-5, 0}));
    EXPECT_EQ(moves, 1);
    Release(Qt::RightButton, {110, 100});
    // Releasing the button after a drag must not count as a click.
    EXPECT_EQ(clicks, 0);

    // At scale 300 a pixel is a third of a unit. The first two moves add up to two thirds and
    // leave the origin at 0; the third completes a unit and gives -1. If each remainder were
    // dropped, a slow drag would not move the map at all.
    page->SetScale(300);
    page->SetViewCoord(0, 0);
    Press(Qt::RightButton, {100, 100});
    Move(Qt::RightButton, {101, 100});
    Move(Qt::RightButton, {102, 100});
    EXPECT_EQ(page->GetViewCoord(), (TPoint{0, 0}));
    Move(Qt::RightButton, {103, 100});
    EXPECT_EQ(page->GetViewCoord(), (TPoint{-1, 0}));
    // One move from the first drag and three from the second: the event is raised even when the
    // origin stays the same.
    EXPECT_EQ(moves, 4);
}

TEST_F(ZelCityMapTest, ClicksFindNetworkObjectsFirstAndSkipHiddenLayers)
{
    map.set_FileName(test::WriteTempFile("click.zcm", ClickMapBytes()));
    TMapPage* page = map.CurrentPage();
    // At scale 100 with the origin at (0, 0), pixels and map units have the same numbers, so
    // clicks can be given in map coordinates.
    page->SetScale(100);
    page->SetViewCoord(0, 0);
    TMapComm* commHit = nullptr;
    TMapObject* mapHit = nullptr;
    int commClicks = 0;
    map.OnCommObjectClick = [&](TZelCityMap*, TMouseButton, TShiftState, TMapComm* c) { commHit = c, ++commClicks; };
    // With only the network event set, a click on the pipe raises it.
    Press(Qt::LeftButton, {100, 100});
    Release(Qt::LeftButton, {100, 100});
    EXPECT_EQ(commClicks, 1);
    ASSERT_TRUE(commHit);

    map.OnMapObjectClick = [&](TZelCityMap*, TMouseButton, TShiftState, TMapObject* o) { mapHit = o; };
    Press(Qt::LeftButton, {100, 100});
    Release(Qt::LeftButton, {100, 100});
    EXPECT_EQ(commClicks, 2);
    EXPECT_EQ(mapHit, nullptr);  // the object under the pipe is not reported
    // Inside the square but away from the pipe, so the search goes on to the map objects.
    Press(Qt::LeftButton, {85, 85});
    Release(Qt::LeftButton, {85, 85});
    EXPECT_EQ(mapHit, page->Layer(0)->Item(0));
    // Cleared so that the hit before can't be taken for a result of the next click.
    mapHit = nullptr;
    // The window is 300 pixels high, so y is 290 to stay inside it and still within the hidden
    // object.
    Press(Qt::LeftButton, {300, 290});
    Release(Qt::LeftButton, {300, 290});
    EXPECT_EQ(mapHit, nullptr);
}

// A host that opens another map from its mouse-up handler: the click that
// follows searches the map now shown, not the pages that went with the old one.
TEST_F(ZelCityMapTest, AClickSearchesTheMapLeftByTheMouseUpHandler)
{
    const std::string first = test::WriteTempFile("click.zcm", ClickMapBytes());
    // The same content under another name: an object lies at (85, 85) in both maps, and its
    // address tells which map was searched.
    const std::string second = test::WriteTempFile("click2.zcm", ClickMapBytes());
    map.set_FileName(first);
    auto placeAtOrigin = [&] {
        map.CurrentPage()->SetScale(100);
        map.CurrentPage()->SetViewCoord(0, 0);
    };
    placeAtOrigin();
    // Kept, as the find window keeps the page it searches.
    const Ref<TMapPage> shown(map.CurrentPage());
    map.OnMapMouseUp = [&](TZelCityMap* sender, TMouseButton, TShiftState, int32_t, int32_t) {
        sender->set_FileName(second);
        // Opening the second map has centred it, so the view must be placed again for pixel (85,
        // 85) to meet the square.
        placeAtOrigin();
    };
    TMapObject* mapHit = nullptr;
    map.OnMapObjectClick = [&](TZelCityMap*, TMouseButton, TShiftState, TMapObject* o) { mapHit = o; };
    Press(Qt::LeftButton, {85, 85});
    // The release first runs the mouse-up handler, which replaces the document, and then the click
    // search, which has to fetch the current page afresh.
    Release(Qt::LeftButton, {85, 85});
    ASSERT_EQ(map.get_FileName(), second);
    // The old page is still held, so the new one can't have been given its address and unequal
    // pointers do mean different pages.
    ASSERT_NE(map.CurrentPage(), shown.Get());
    EXPECT_EQ(mapHit, map.CurrentPage()->Layer(0)->Item(0));
}

TEST_F(ZelCityMapTest, MouseEventsCarryMapCoordinates)
{
    TMapPage* page = map.CurrentPage();
    // At scale 50 a pixel covers two units, so pixel (10, 20) with the origin at (1000, 2000)
    // gives 1000 + 20 and 2000 + 40.
    page->SetScale(50);
    page->SetViewCoord(1000, 2000);
    TPoint down, moved;
    map.OnMapMouseDown = [&](TZelCityMap*, TMouseButton b, TShiftState, int32_t x, int32_t y) {
        EXPECT_EQ(b, mbLeft);
        down = {x, y};
    };
    map.OnMapMouseMove = [&](TZelCityMap*, TShiftState, int32_t x, int32_t y) { moved = {x, y}; };
    Press(Qt::LeftButton, {10, 20});
    Move(Qt::LeftButton, {11, 21});
    EXPECT_EQ(down, (TPoint{1020, 2040}));
    EXPECT_EQ(moved, (TPoint{1022, 2042}));
}

TEST_F(ZelCityMapTest, ShrinkingStopsAtTheMinimumSize)
{
    // Both sides are below the minimum of 300 x 200, and each is held at its own limit.
    map.resize(250, 150);
    EXPECT_EQ(map.width(), 300);
    EXPECT_EQ(map.height(), 200);
}

TEST_F(ZelCityMapTest, PaintsThePageWithTheHostOverlay)
{
    map.set_FileName(test::WriteTempFile("full.zcm", test::FullMapBytes()));
    int overlays = 0;
    map.OnMapPaint = [&](TZelCityMap*, Canvas& canvas, TMapPage* page, TMapRect rect) {
        ++overlays;
        EXPECT_EQ(rect.Right - rect.Left, page->ViewSize().Width);
        // Colours have red in the lowest byte, so 0x0000FF is the pure red looked for in the
        // picture below.
        canvas.FillRect(0, 0, 5, 5, 0x0000FF);
    };
    QImage shot = map.grab().toImage();
    // The number of paints depends on the window system, so at least one is asked for.
    EXPECT_GE(overlays, 1);
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 0, 0));
}

// Adds a cache folder of its own to the control. The control is a member and is built before SetUp
// changes APPDATA, so the cache location has to be looked up when a URL is opened and not when the
// control is made.
class ZelCityMapUrlTest : public ZelCityMapTest {
protected:
    void SetUp() override
    {
        ZelCityMapTest::SetUp();
        root = std::filesystem::path(test::WriteTempFile("probe", {})).parent_path() / "urlcache";
        // An empty cache makes the first open in a test go to the server.
        std::filesystem::remove_all(root);
        ::setenv("APPDATA", root.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("APPDATA"); }
    std::filesystem::path root;
};

TEST_F(ZelCityMapUrlTest, DownloadsIntoTheCacheAndOpens)
{
    auto bytes = test::FullMapBytes();
    test::LocalHttpServer server({{"/maps/City.zcm", std::string(bytes.begin(), bytes.end())}});
    map.set_FileName(server.Url("/maps/City.zcm"));
    // After the download the file name is the path in the cache, with the name lowered, and no
    // longer the URL.
    EXPECT_EQ(map.get_FileName(), (root / "ZelCityMap" / "Data" / "city.zcm").string());
    EXPECT_EQ(map.Document()->Pages()->Count(), 2);
    EXPECT_EQ(map.LoadingProgress(), 100);
    EXPECT_EQ(server.Requests(), 1);

    // With caching on, the second open takes the cached file.
    map.set_FileName("");
    map.set_FileName(server.Url("/maps/City.zcm"));
    // The count is still one, so the map came from the cache. The empty name in between makes the
    // two pages below the work of this second open.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(map.Document()->Pages()->Count(), 2);
}

// Backslashes typed into a URL are path separators: the request goes out with slashes.
TEST_F(ZelCityMapUrlTest, BackslashesInTheUrlBecomeSlashes)
{
    auto bytes = test::FullMapBytes();
    test::LocalHttpServer server({{"/maps/City.zcm", std::string(bytes.begin(), bytes.end())}});
    test::CapturedMessages messages;
    // The server knows the path with slashes alone, so the map can arrive only if the separators
    // were changed before the request.
    map.set_FileName(server.Url("\\maps\\City.zcm"));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(map.get_FileName(), (root / "ZelCityMap" / "Data" / "city.zcm").string());
    EXPECT_EQ(map.Document()->Pages()->Count(), 2);
}

TEST_F(ZelCityMapUrlTest, AFailingUrlShowsTheMessageAndOpensNothing)
{
    test::LocalHttpServer server(std::map<std::string, std::string>{});
    test::CapturedMessages messages;
    map.set_FileName(server.Url("/maps/missing.zcm"));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Error loading map!"});
    EXPECT_EQ(map.Document()->Pages()->Count(), 1);
    // This URL ends in a slash and names no file, so it brings a second message.
    map.set_FileName(server.Url("/maps/"));
    EXPECT_EQ(messages.texts.size(), 2u);
}

// The message stays as it is; the real reason comes with it as its second line.
TEST_F(ZelCityMapUrlTest, TheDownloadsReasonComesWithTheMessage)
{
    test::HttpReply page;
    page.Body = "<html><body>Please log in</body></html>";
    page.ContentType = "text/html";
    test::LocalHttpServer server(std::map<std::string, test::HttpReply>{{"/portal.zcm", page}});
    test::CapturedMessages messages;
    map.set_FileName(server.Url("/maps/missing.zcm"));
    map.set_FileName(server.Url("/portal.zcm"));
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Error loading map!", "Error loading map!"}));
    // The reason names the URL in quotation marks, followed by the downloader's own text; texts
    // and reasons stay in the same order.
    EXPECT_EQ(messages.reasons,
              (std::vector<std::string>{"«" + server.Url("/maps/missing.zcm") + "»: HTTP status 404 Not Found",
                                        "«" + server.Url("/portal.zcm") + "»: the server sent a web page, not a map"}));
    // A web page kept under the map's name could stand in the way of a later open.
    EXPECT_FALSE(std::filesystem::exists(root / "ZelCityMap" / "Data" / "portal.zcm"));
    // Progress returns to 100 after a failure too, so the loading state doesn't outlast the open.
    EXPECT_EQ(map.LoadingProgress(), 100);
}

TEST_F(ZelCityMapUrlTest, ACachedFileThatIsNoMapIsFetchedAgain)
{
    auto bytes = test::FullMapBytes();
    test::LocalHttpServer server({{"/maps/City.zcm", std::string(bytes.begin(), bytes.end())}});
    const auto cached = root / "ZelCityMap" / "Data" / "city.zcm";
    std::filesystem::create_directories(cached.parent_path());
    const std::string junk = "<html>kept by an older version</html>";
    // Puts a file that is not a map exactly where the URL's cache file belongs.
    ASSERT_TRUE(WriteFileAtomically(cached.string(), std::vector<uint8_t>(junk.begin(), junk.end())));
    test::CapturedMessages messages;
    map.set_FileName(server.Url("/maps/City.zcm"));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(map.Document()->Pages()->Count(), 2);
    // The junk has been replaced, so the next open can use the cache.
    EXPECT_EQ(*ReadWholeFile(cached.string()), bytes);
}

// A server that stops answering holds neither the window nor the user:
// the window keeps painting the loading box and Escape ends the download.
TEST_F(ZelCityMapUrlTest, TheWindowAnswersDuringADownloadAndEscapeCancelsIt)
{
    test::HttpReply stall;
    auto bytes = test::FullMapBytes();
    stall.Body.assign(bytes.begin(), bytes.end());
    stall.StallAfter = 10;
    test::LocalHttpServer server(std::map<std::string, test::HttpReply>{{"/maps/City.zcm", stall}});
    test::CapturedMessages messages;
    int progressSeen = -1;
    QColor box;
    // The timer is set before the open because set_FileName doesn't return until the download has
    // ended; it can fire only if events are handled during that call.
    QTimer::singleShot(300, &map, [&] {
        progressSeen = map.LoadingProgress();
        // Grabbing makes the control paint in the middle of the download; the pixel lies inside
        // the loading box.
        box = map.grab().toImage().pixelColor(135, 100);
        QTest::keyClick(&map, Qt::Key_Escape);
    });
    map.set_FileName(server.Url("/maps/City.zcm"));
    EXPECT_LT(progressSeen, 100);
    // Without the timer the colour would be invalid, so this also shows that the window answered
    // while loading.
    EXPECT_EQ(box, QColor(0xAF, 0xAF, 0xAF));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Error loading map!"});
    EXPECT_EQ(messages.reasons, std::vector<std::string>{"«" + server.Url("/maps/City.zcm") + "»: cancelled"});
    EXPECT_EQ(map.LoadingProgress(), 100);
    // The cancelled open leaves the single page the control started with.
    EXPECT_EQ(map.Document()->Pages()->Count(), 1);
}

}  // namespace
}  // namespace kartolo
