/*
 * Exercises saving a page's routes to a file and loading them back through a viewer session, using
 * real files in a folder of each test's own. Routes are laid with simulated presses on the
 * session's current page, SaveRoutes writes them out, and LoadRoutes puts a file's routes on
 * whichever page is then current. Vertices travel as latitude and longitude, which lets a file
 * move between pages with different georeferences. The byte-level tests build files with
 * WriteRouteFile and patch them at known offsets. A load or save that fails has to leave the
 * existing routes or file as they were.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/FileIO.h"
#include "model/MapDocument.h"
#include "model/MapPages.h"
#include "support/MapFixtures.h"
#include "viewer/core/RouteFile.h"
#include "viewer/core/RouteRecords.h"
#include "viewer/core/RouteStorage.h"
#include "viewer/core/ViewerLayers.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

namespace fs = std::filesystem;

// Page 0 around 55° N 37° E, page 1 around 50° N 30° E (north negative);
// the viewer's layers on both, and one route laid on page 0.
class RouteFileTest : public ::testing::Test {
protected:
    RouteFileTest()
    {
        // The order matters: both pages exist before AddViewerLayers runs over them, and the
        // layers exist before the session opens the pages and looks for its routes layer.
        TMapPages& pages = *doc.Pages();
        pages.Page(pages.Add())->SetGeoReference(-55, 37);
        pages.Page(pages.Add())->SetGeoReference(-50, 30);
        AddViewerLayers(pages);
        session.MapOpened(pages);
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's folders; remove_all below clears what an interrupted run
        // with the same id may have left.
        folder = fs::temp_directory_path() / ("kartolo-routes-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~RouteFileTest() override { fs::remove_all(folder); }

    // Lays a route the way a user would: BeginRoute makes it the edited one, each press appends a
    // vertex in map units, and CloseRoute ends the laying so that later presses do not extend it.
    // The returned object belongs to the routes layer of the page that was current.
    TMapObject* LayRoute(const char* name, std::initializer_list<TPoint> tops)
    {
        TRouteParams params;
        params.Name = name;
        params.Width = 7;
        params.Color = 0x123456;
        TMapObject* route = session.BeginRoute(params);
        for (TPoint top : tops) session.MapLeftPressed(top.X, top.Y);
        session.CloseRoute();
        return route;
    }
    TMapPage& Page(int i) { return *doc.Pages()->Page(i); }
    std::string Path(const char* name) const { return (folder / name).string(); }
    static std::vector<uint8_t> Bytes(const std::string& path) { return ReadWholeFile(path).value(); }

    // Declared before the session, so it is destroyed after it and the pages outlast the session
    // that was opened on them.
    TMapDocument doc;
    TViewerSession session;
    fs::path folder;
};

TEST_F(RouteFileTest, RoutesLandAtTheSamePlacesOnAPageWithAnotherReference)
{
    TMapObject* laid = LayRoute("Набережная", {{1000, 2000}, {-35000, 48000}, {120000, -7000}});
    laid->SetCaptionX(11), laid->SetCaptionY(12), laid->SetCaptionOrientation(900);
    laid->SetCaptionSize(24), laid->SetCaptionColor(0x00FF00);
    // The low byte of the line word is the width, kept at 7 here; the upper three bytes are a
    // pattern that shows whether the whole word survives the trip and not just the width.
    laid->SetLineWord(int32_t(0xA1B2C300u | 7));
    // Hidden on purpose, so that the check on Shown() at the end can tell a stored flag from the
    // default.
    laid->SetShown(false);
    ASSERT_TRUE(SaveRoutes(session, Path("a.zrt")).Changed);

    // From here the session works on page 1, so the load fills that page's routes layer while the
    // laid route stays on page 0 for comparison.
    session.PageSelected(&Page(1));
    TRouteStorageResult loaded = LoadRoutes(session, Path("a.zrt"));
    ASSERT_TRUE(loaded.Changed) << loaded.Message;
    ASSERT_EQ(session.RoutesCount(), 1);
    const TMapObject& moved = *session.RoutesLayer()->Item(0);
    ASSERT_EQ(moved.TopsCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The loaded vertex goes from page 1's units to degrees and from there to page 0's units,
        // where it can be compared with the original. Degrees are stored in four bytes and units
        // are whole numbers, so the match is within 100 units, not exact.
        TGeoPoint there = Page(1).LinearToGeoCoord(moved.Tops()[size_t(i)].X, moved.Tops()[size_t(i)].Y);
        TPoint back = Page(0).GeoToLinearCoord(there.Lat, there.Lon);
        EXPECT_NEAR(back.X, laid->Tops()[size_t(i)].X, 100) << i;
        EXPECT_NEAR(back.Y, laid->Tops()[size_t(i)].Y, 100) << i;
    }
    EXPECT_NE(moved.Tops()[0], laid->Tops()[0]);  // another reference, other map units
    EXPECT_EQ(moved.Params()->GetText(MapObjectParam::Name), "Набережная");
    EXPECT_EQ(moved.Params()->GetText(MapObjectParam::Key), UserRouteKey);
    EXPECT_EQ(moved.Color(), 0x123456);
    EXPECT_EQ(uint32_t(moved.LineWord()), 0xA1B2C307u);
    EXPECT_EQ(moved.CaptionOrientation(), 900);
    EXPECT_EQ(moved.CaptionSize(), 24);
    EXPECT_EQ(moved.CaptionColor(), 0x00FF00);
    EXPECT_EQ(moved.CaptionX(), 11);
    // Not stored: a loaded route is shown.
    EXPECT_TRUE(moved.Shown());
}

TEST_F(RouteFileTest, TheFileHoldsTheFieldsAtTheirOffsets)
{
    // One vertex fixes the offsets: the file header takes 12 bytes, the record's tag and length 8,
    // its fields 32 and the vertex 8, which puts the values chunk at 12 + 8 + 32 + 8 = 60.
    LayRoute("R", {{0, 0}});
    ASSERT_TRUE(SaveRoutes(session, Path("a.zrt")).Changed);
    std::vector<uint8_t> bytes = Bytes(Path("a.zrt"));
    auto word = [&bytes](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x20, 0x74, 0x72, 0x7A}));
    EXPECT_EQ(word(4), 1u);
    EXPECT_EQ(word(8), 1u);
    EXPECT_EQ(word(12), RouteRecordTag);
    // L sits at offset 16 and is four bytes long, so what it counts starts at 20.
    EXPECT_EQ(word(16) + 20, bytes.size());  // L counts everything after itself
    EXPECT_EQ(word(20), 0x123456u);
    EXPECT_EQ(word(44) & 0xFF, 7u);
    EXPECT_EQ(word(48), 1u);           // n
    EXPECT_EQ(word(60), 0x00030001u);  // the values chunk at 40 + 8n of the record
}

// With no routes, SaveRoutes reports no change and leaves the disk alone: it neither creates a
// file nor truncates one already there, so the three bytes of "old" remain.
TEST_F(RouteFileTest, AnEmptyRoutesLayerWritesNothing)
{
    EXPECT_FALSE(SaveRoutes(session, Path("none.zrt")).Changed);
    EXPECT_FALSE(fs::exists(Path("none.zrt")));
    std::ofstream(Path("old.zrt")) << "old";
    EXPECT_FALSE(SaveRoutes(session, Path("old.zrt")).Changed);
    EXPECT_EQ(fs::file_size(Path("old.zrt")), 3u);
}

TEST_F(RouteFileTest, AnotherMagicOrVersionIsPassedOverWithoutAWord)
{
    LayRoute("Kept", {{5, 5}});
    std::vector<uint8_t> good = WriteRouteFile({TRouteRecord{}});
    // Offset 0 is in the magic and offset 4 is the low byte of the version, where flipping the bit
    // 0x02 turns 1 into 3. Neither counts as damage, so the message stays empty and the laid route
    // stays.
    for (size_t at : {size_t(0), size_t(4)}) {
        std::vector<uint8_t> other = good;
        other[at] ^= 0x02;
        std::string path = Path("other.zrt");
        ASSERT_TRUE(WriteFileAtomically(path, other));
        TRouteStorageResult result = LoadRoutes(session, path);
        EXPECT_FALSE(result.Changed);
        EXPECT_EQ(result.Message, "");
        EXPECT_EQ(session.RoutesCount(), 1);
    }
    // Two bytes are too few to hold the magic, so this is a foreign file. A file that has both
    // magic and version but ends later is reported as damaged instead.
    EXPECT_EQ(ReadRouteFile(std::vector<uint8_t>{0x20, 0x74}).Status, TRouteFileStatus::NotRouteFile);
}

TEST_F(RouteFileTest, ARecordWithAnotherTagIsAnEmptyRouteAndTheNextIsRead)
{
    TRouteRecord other;
    other.Tag = 0x00040001;
    TRouteRecord next;
    next.Tops = {{-55.0f, 37.0f}, {-55.001f, 37.001f}};
    next.SetText(MapObjectParam::Name, "Next");
    std::vector<uint8_t> bytes = WriteRouteFile({other, next});
    // Something the reader does not know inside the foreign record is skipped by its length.
    bytes.insert(bytes.begin() + 20, {1, 2, 3, 4});
    // The writer gives a foreign tag no payload, so its L was 0 and the next record began at 20.
    // With L at 4 it begins at 24; without this line the reader would take the inserted bytes for
    // a tag.
    bytes[16] = 4;
    ASSERT_TRUE(WriteFileAtomically(Path("tags.zrt"), bytes));
    ASSERT_TRUE(LoadRoutes(session, Path("tags.zrt")).Changed);
    ASSERT_EQ(session.RoutesCount(), 2);
    // The foreign record still takes its place in the layer as a route without vertices, so the
    // next one is item 1.
    EXPECT_EQ(session.RoutesLayer()->Item(0)->TopsCount(), 0);
    EXPECT_EQ(session.RoutesLayer()->Item(1)->TopsCount(), 2);
    EXPECT_EQ(session.RoutesLayer()->Item(1)->Params()->GetText(MapObjectParam::Name), "Next");
}

// A file of two routes, then each way of damaging it; every one changes
// nothing on the page and says so once.
TEST_F(RouteFileTest, ADamagedFileChangesNothingAndSaysSo)
{
    TRouteRecord first;
    first.Tops = {{-55.0f, 37.0f}, {-55.01f, 37.02f}, {-55.02f, 37.0f}};
    first.SetText(MapObjectParam::Name, "First");
    TRouteRecord second = first;
    const std::vector<uint8_t> good = WriteRouteFile({first, second});
    // The second record's offset is the 12-byte header plus one whole record: tag and L (8),
    // fields ending in n (32), three vertices (24), the chunk's head (8), the value's head (8) and
    // "First" with one more byte (6). That makes 98.
    const size_t record = 12, secondRecord = 12 + 8 + 32 + 24 + 8 + 8 + 6;
    ASSERT_EQ(ReadRouteFile(good).Status, TRouteFileStatus::Ok);
    // Proves the undamaged bytes read well, so each refusal below comes from its one change.
    ASSERT_EQ(ReadRouteFile(good).Records[1].Text(MapObjectParam::Name), "First");

    // Takes the bytes by value, so each case damages its own copy and the good file stays intact
    // for the next.
    auto put = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    auto cut = [&good](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + long(size)); };
    // Offsets are relative to the first record, whose L is 78. With n = 6 the fields and vertices
    // need 32 + 48 = 80 bytes, just too many. An n of 0x80000000 times 8 wraps to 0 in 32 bits, so
    // testing the product alone would miss it; an L of 0x7FFFFFF0 likewise overflows a signed
    // 32-bit end offset.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"ends before the count", cut(10)},
        {"the count cannot fit", put(good, 8, 1000)},
        {"a negative count", put(good, 8, 0xFFFFFFFFu)},
        {"the last record cut short", cut(good.size() - 1)},
        {"a record header cut", cut(secondRecord + 5)},
        {"L past the end of the file", put(good, record + 4, 0x7FFFFFF0u)},
        {"L shorter than the fields", put(good, record + 4, 20)},
        {"n past the record", put(good, record + 36, 6)},
        {"a negative n", put(good, record + 36, 0x80000000u)},
        {"a value list past the record", put(good, record + 8 + 32 + 24 + 4, 400)},
        {"a value past its list", put(good, record + 8 + 32 + 24 + 8 + 4, 300)},
    };
    TMapObject* kept = LayRoute("Kept", {{5, 5}, {6, 9}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRouteFile(c.bytes).Status, TRouteFileStatus::Damaged);
        // Even when the first record is sound, nothing of it is handed out, so a caller cannot
        // apply half a file.
        EXPECT_TRUE(ReadRouteFile(c.bytes).Records.empty());
        ASSERT_TRUE(WriteFileAtomically(Path("bad.zrt"), c.bytes));
        TRouteStorageResult result = LoadRoutes(session, Path("bad.zrt"));
        EXPECT_FALSE(result.Changed);
        // rfind with position 0 can match at the very start alone, which makes this a test for the
        // prefix; the reason in brackets is left open.
        EXPECT_EQ(result.Message.rfind("Файл маршрутов «" + Path("bad.zrt") + "» повреждён (", 0), 0u) << result.Message;
        ASSERT_EQ(session.RoutesCount(), 1);
        // Comparing pointers shows that the same object is still there, not an equal one made
        // anew.
        EXPECT_EQ(session.RoutesLayer()->Item(0), kept);
        EXPECT_EQ(kept->TopsCount(), 2);
    }
}

TEST_F(RouteFileTest, AFailedSaveKeepsTheOldFile)
{
    LayRoute("Old", {{1, 1}});
    ASSERT_TRUE(SaveRoutes(session, Path("keep.zrt")).Changed);
    const std::vector<uint8_t> old = Bytes(Path("keep.zrt"));

    // 2000 vertices at 8 bytes each need 16000 bytes, far beyond the 4096 allowed below, so the
    // write is sure to fail.
    std::vector<TPoint> many(2000, TPoint{3, 4});
    session.RoutesLayer()->Item(0)->SetTops(many);
    // The write stops part way: the file size limit, its signal ignored.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; when it is ignored, the write past the limit
    // returns an error that SaveRoutes can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers the soft limit alone: the hard one stays, so the process may raise it again without
    // privileges. Both the limit and the signal handler are put back before the checks, because
    // they apply to the whole process.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    TRouteStorageResult result = SaveRoutes(session, Path("keep.zrt"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(result.Message.rfind("Не удалось сохранить маршруты в файл «" + Path("keep.zrt") + "» (", 0), 0u)
        << result.Message;
    EXPECT_EQ(Bytes(Path("keep.zrt")), old);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);  // no temporary left behind
}

}  // namespace
}  // namespace kartolo
