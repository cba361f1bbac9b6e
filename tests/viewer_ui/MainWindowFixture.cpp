/*
 * Supplies the main window tests with small map files and a window to run them in. The maps are
 * built as documents in memory and written to temporary files, which a test passes to Open. Open
 * pairs a fresh session with a shown window, and the window keeps its files in a folder of the
 * test's own.
 */
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

#include <QTest>

#include <unistd.h>

#include "base/Cp1251.h"
#include "model/MapFileWriter.h"
#include "model/MapObjects.h"
#include "networks/MapComms.h"
#include "networks/MapCommLevels.h"
#include "support/MapFixtures.h"

namespace kartolo::test {

// The first page has one object and two communication levels and the second has no objects, so
// tests can compare a page with content to an empty one.
std::string TwoPageMapFile()
{
    TMapDocument doc;
    TMapPage* centre = doc.Pages()->Page(doc.Pages()->Add());
    centre->Params()->SetText(PageParam::PageName, Cp1251::FromUtf8("Центр"));
    TMapObjects* layer = centre->Layer(centre->AddLayer());
    TMapObject* square = layer->Item(layer->Add(ObjectBitmap));
    square->SetX(0), square->SetY(0), square->SetWidth(400), square->SetHeight(300);
    TMapCommLevels& levels = *centre->CommLevels();
    levels.Layer(levels.Add())->Params()->SetText(CommLevelParam::LevelKey, "WATER");
    levels.Layer(levels.Add())->Params()->SetText(CommLevelParam::LevelKey, "ROUTESINFO");
    TMapPage* second = doc.Pages()->Page(doc.Pages()->Add());
    second->Params()->SetText(PageParam::PageName, "Second");
    return WriteTempFile("two-pages.zcm", WriteMapFile(doc, 4));
}

std::string PagelessMapFile()
{
    TMapDocument doc;
    return WriteTempFile("no-pages.zcm", WriteMapFile(doc, 4));
}

void MainWindowTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    folder = std::filesystem::temp_directory_path() /
             ("kartolo-viewer-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

void MainWindowTest::TearDown()
{
    // The window holds a reference to the session, so it has to go first.
    window.reset();
    session.reset();
    std::filesystem::remove_all(folder);
}

TMap& MainWindowTest::Open(std::vector<std::string> arguments)
{
    // Replacing the session destroys the old one, so the old window must be gone by then. A
    // reference returned by an earlier call is invalid from here on.
    window.reset();
    session = std::make_unique<TViewerSession>();
    window = std::make_unique<TMap>(*session, std::move(arguments), folder.string());
    window->resize(800, 600);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
}

void MainWindowTest::MoveOverMap(QPoint at, Qt::MouseButtons held)
{
    TZelCityMap* map = window->ZCMMap;
    QMouseEvent event(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    // Delivered directly, so the map has handled the move when this returns.
    QApplication::sendEvent(map, &event);
}

}  // namespace kartolo::test
