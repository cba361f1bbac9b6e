/*
 * Checks the viewer's settings record as a file of fixed size with each value at a fixed byte
 * offset. Records are loaded from missing, short, complete and unreadable files, and saved ones
 * are compared byte by byte as well as through the accessors. Load() gives just the settings,
 * while Read() also gives the reason when the defaults had to be used. The remaining tests cover
 * where the file is placed, its permissions and a save that fails.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/FileIO.h"
#include "support/MapFixtures.h"
#include "viewer/core/ViewerSettings.h"

namespace kartolo {
namespace {

TEST(ViewerSettingsTest, DefaultsWhenTheFileIsMissing)
{
    ViewerSettings s = ViewerSettings::Load("/nonexistent/Kartolo.ini");
    EXPECT_TRUE(s.UseDirectDraw());
    EXPECT_EQ(s.ScalingMode(), 0);
    EXPECT_EQ(s.GridCoordMode(), 0);
    EXPECT_EQ(s.MapSymbolFile(), "default.mrk");
    EXPECT_EQ(s.NetworkSymbolFile(), "");
    EXPECT_EQ(s.ProxyPort(), 0);
    EXPECT_FALSE(s.KeepProxyPassword());
}

TEST(ViewerSettingsTest, AShortFileIsReadAsFarAsItGoes)
{
    // 20 bytes: reserved, DirectDraw 0, scaling 4, grid mode 1, and no more.
    std::vector<uint8_t> bytes = {9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
    // The numbers are stored low byte first, so bytes 12 to 15, holding 4, 0, 0, 0, read as
    // scaling mode 4. Fields beyond the twentieth byte read as zero. That differs from a missing
    // file, which gives the defaults.
    ViewerSettings s = ViewerSettings::Load(test::WriteTempFile("short.ini", bytes));
    EXPECT_FALSE(s.UseDirectDraw());
    EXPECT_EQ(s.ScalingMode(), ViewerSettings::HalfTone);
    EXPECT_EQ(s.GridCoordMode(), 1);
    EXPECT_EQ(s.CursorCoordMode(), 0);
    EXPECT_EQ(s.MapSymbolFile(), "");  // zero, not the default
    // The reserved bytes at the start are kept as they were read, not reset.
    EXPECT_EQ(s.Bytes()[0], 9);
}

TEST(ViewerSettingsTest, EveryFieldRoundTripsAtItsOffset)
{
    ViewerSettings s = ViewerSettings::Defaults();
    s.SetScalingMode(ViewerSettings::WhiteOnBlack);
    s.SetCursorCoordMode(1);
    s.SetNetworkSymbolFile("net.mrk");
    // Of the 2000 characters 1023 are kept, which with the NUL makes 1024 bytes. The fields set
    // after it show that the long text did not run into them.
    s.SetTileCacheFolder(std::string(2000, 'c'));  // cut to fit with its NUL
    s.SetLongitudeCoefficient(1.25f);
    s.SetLatitudeCoefficient(-0.5f);
    s.SetDownloadMissingTiles(true);
    s.SetProxyAddress("proxy.local");
    s.SetProxyPort(8080);
    s.SetProxyUser("user");
    s.SetKeepProxyPassword(true);
    std::string path = test::WriteTempFile("full.ini", {});
    ASSERT_TRUE(s.Save(path));
    auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), ViewerSettings::RecordSize);
    // The raw offsets are checked apart from Load(), since a reader and a writer that are wrong in
    // the same way would still agree with each other. Port 8080 is 0x1F90, stored as 0x90 and then
    // 0x1F.
    EXPECT_EQ((*bytes)[12], 2);
    EXPECT_EQ((*bytes)[1826], 0x90);
    EXPECT_EQ((*bytes)[1827], 0x1F);
    EXPECT_EQ((*bytes)[1559], 0);
    EXPECT_EQ((*bytes)[2340], 1);
    ViewerSettings r = ViewerSettings::Load(path);
    EXPECT_EQ(r.Bytes(), s.Bytes());
    EXPECT_EQ(r.TileCacheFolder().size(), 1023u);
    // An exact comparison is right here, because -0.5 has an exact float representation.
    EXPECT_EQ(r.LatitudeCoefficient(), -0.5f);
    EXPECT_EQ(r.ProxyAddress(), "proxy.local");
    EXPECT_EQ(r.ProxyUser(), "user");
}

TEST(ViewerSettingsTest, FileGoesBesideTheExecutableOrToTheConfigFolder)
{
    // The probe file is written only to learn a folder that exists and can be written to.
    auto dir = std::filesystem::path(test::WriteTempFile("probe", {})).parent_path();
    EXPECT_EQ(ViewerSettings::FilePath(dir.string()), (dir / "Kartolo.ini").string());
    auto config = dir / "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The executable's folder does not exist here, so the path falls back to XDG_CONFIG_HOME. The
    // call also creates the kartolo folder, as the next check shows.
    EXPECT_EQ(ViewerSettings::FilePath("/nonexistent/bin"), (config / "kartolo" / "Kartolo.ini").string());
    EXPECT_TRUE(std::filesystem::is_directory(config / "kartolo"));
    ::unsetenv("XDG_CONFIG_HOME");
}

// Whatever sits where the record should be, start-up neither hangs, nor runs
// out of memory, nor takes the defaults without saying why.
TEST(ViewerSettingsTest, ARecordThatCannotBeReadGivesTheDefaultsAndTheReason)
{
    const auto dir = std::filesystem::path(test::WriteTempFile("probe", {})).parent_path() / "unreadable";
    // Leftovers of an interrupted run would make mkfifo and the symlink fail on names already in
    // use.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // One obstacle: its file name, how to create it at a path, and a piece of the text the
    // reported problem must contain.
    struct Row {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // Opening a FIFO for reading normally blocks until a writer appears, so that row would hang a
    // reader that opens first and asks later.
    const std::vector<Row> rows = {
        {"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "a folder"},
        {"sparse",
         [](const std::string& p) {
             // ftruncate sets the length to 64 GiB without writing any data, so the file takes
             // almost no disk space. The cast comes before the shift because 64 << 30 does not fit
             // in an int.
             int fd = ::open(p.c_str(), O_CREAT | O_WRONLY, 0600);
             (void)::ftruncate(fd, off_t(64) << 30);
             ::close(fd);
         },
         "too large"},
        // Unreadable even for root, unlike a file without read permission.
        {"loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); }, "symbolic links"},
    };
    for (const Row& row : rows) {
        const std::string path = (dir / row.name).string();
        row.make(path);
        ViewerSettingsLoad loaded = ViewerSettings::Read(path);
        EXPECT_NE(loaded.Problem.find(row.reason), std::string::npos) << row.name << ": " << loaded.Problem;
        EXPECT_EQ(loaded.Settings.Bytes(), ViewerSettings::Defaults().Bytes()) << row.name;
    }
    EXPECT_EQ(ViewerSettings::Read((dir / "absent").string()).Problem, "");  // no file is no problem
    std::filesystem::remove_all(dir);
}

TEST(ViewerSettingsTest, TheRecordIsSavedPrivateAndAFailedSaveSaysWhy)
{
    std::string path = test::WriteTempFile("private.ini", {});
    ::chmod(path.c_str(), 0644);
    // The file already exists with mode 0644, so saving has to narrow the permissions of an
    // existing file and not only choose them for a new one.
    ViewerSettings s = ViewerSettings::Defaults();
    s.SetProxyUser("user");
    ASSERT_TRUE(s.Save(path));
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // it holds the proxy password

    // The fault lasts until the end of the scope, so it covers the second save.
    ScopedWriteFault full(ENOSPC);
    s.SetProxyUser("other");
    FileWriteResult saved = s.Save(path);
    EXPECT_NE(saved.Error.find("No space left on device"), std::string::npos) << saved.Error;
    // The failed save must leave the earlier record whole, so the old user name is read back.
    EXPECT_EQ(ViewerSettings::Load(path).ProxyUser(), "user");
}

}  // namespace
}  // namespace kartolo
