// The one way files are replaced, and whole-file reads that refuse what is
// not a plain file of a sane size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileIO.h"

namespace kartolo {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, named from the process id and the test's name, so test
// processes running side by side do not meet in the same files. The static helpers take a full
// path, which a test builds with Path().
class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("kartolo-fileio-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left under the same name by an interrupted run would add entries that the exact
        // Names() comparisons do not expect.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
    static std::string Text(const std::string& path)
    {
        // A failed read turns into a marker text, so a comparison reports a plain mismatch instead
        // of the helper reading an empty result.
        auto bytes = ReadWholeFile(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
    }
    static uint32_t Mode(const std::string& path)
    {
        struct stat info {};
        ::stat(path.c_str(), &info);
        // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
        // bits, so the result compares directly with values such as 0600.
        return info.st_mode & 07777;
    }
    std::vector<std::string> Names() const
    {
        // Directory iteration has no promised order, hence the sort. The listing does not descend:
        // a file inside "real" shows up only as "real".
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void Age(const std::string& path, int seconds)
    {
        // utimes takes the access time first and the modification time second; both are moved back
        // by the same number of seconds.
        struct timeval times[2];
        ::gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ::utimes(path.c_str(), times);
    }

    fs::path folder;
};

// Three sources of a file's mode, in rising order of precedence: the umask for a new file, the
// mode of the file being replaced, and a Mode given in the options.
TEST_F(FileIOTest, ModeOfAnExistingFileIsKeptANewFileFollowsTheUmaskAnExplicitModeWins)
{
    const std::string kept = Path("kept.ini");
    ASSERT_TRUE(WriteFileAtomically(kept, Bytes("old")));
    ::chmod(kept.c_str(), 0600);  // a private file must not be widened by a rewrite
    ASSERT_TRUE(WriteFileAtomically(kept, Bytes("new")));
    EXPECT_EQ(Mode(kept), 0600u);
    EXPECT_EQ(Text(kept), "new");

    // The umask belongs to the whole process, so it is put back right after the write and before
    // the ASSERT, which could leave the test early. With 027 a new file gets 0666 without those
    // bits, which is 0640.
    const mode_t previous = ::umask(027);
    const std::string fresh = Path("fresh.ini");
    FileWriteResult written = WriteFileAtomically(fresh, Bytes("x"));
    ::umask(previous);
    ASSERT_TRUE(written) << written.Error;
    EXPECT_EQ(Mode(fresh), 0640u);

    ::chmod(fresh.c_str(), 0644);
    // The file exists with 0644 at this point, so ending at 0600 shows that the explicit mode
    // beats the kept one.
    FileWriteOptions secret;
    secret.Mode = 0600;
    ASSERT_TRUE(WriteFileAtomically(fresh, Bytes("y"), secret));
    EXPECT_EQ(Mode(fresh), 0600u);
}

TEST_F(FileIOTest, ASymbolicLinkKeepsPointingAtTheFileThatWasReplaced)
{
    // The chain is link-to-link, then relative-link, then real/settings.ini. The last step
    // resolves only if the link's text is taken relative to the folder holding the link, not to
    // the working directory.
    fs::create_directories(folder / "real");
    const std::string target = Path("real/settings.ini");
    ASSERT_TRUE(WriteFileAtomically(target, Bytes("old")));
    ::chmod(target.c_str(), 0640);
    fs::create_symlink("real/settings.ini", folder / "relative-link");  // relative to the link's folder
    fs::create_symlink("relative-link", folder / "link-to-link");

    // Writing through the outer link must replace the file at the end of the chain. A rename onto
    // the link's own path would leave a plain file there and the target with its old bytes, so
    // both links, the target's text and its mode are checked.
    FileWriteResult written = WriteFileAtomically(Path("link-to-link"), Bytes("new"));
    ASSERT_TRUE(written) << written.Error;
    EXPECT_TRUE(fs::is_symlink(folder / "link-to-link"));
    EXPECT_TRUE(fs::is_symlink(folder / "relative-link"));
    EXPECT_EQ(Text(target), "new");
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"link-to-link", "real", "relative-link"}));

    // A link to a file not made yet makes that file.
    fs::create_symlink("real/later.ini", folder / "dangling");
    ASSERT_TRUE(WriteFileAtomically(Path("dangling"), Bytes("later")));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_EQ(Text(Path("real/later.ini")), "later");

    // This link names itself, so following it would not end. The write has to give up with an
    // error that speaks of symbolic links.
    fs::create_symlink("loop", folder / "loop");
    FileWriteResult looped = WriteFileAtomically(Path("loop"), Bytes("x"));
    EXPECT_NE(looped.Error.find("symbolic links"), std::string::npos) << looped.Error;
}

TEST_F(FileIOTest, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string path = Path("route.zrt");
    ASSERT_TRUE(WriteFileAtomically(path, Bytes("the old route")));
    // Each error is armed inside the loop body and disarmed at its end, so the next round starts
    // clean. The message must carry both the system's text for the error and the path, so a user
    // learns what failed and where.
    for (int error : {ENOSPC, EIO, EDQUOT}) {
        ScopedWriteFault full(error);
        FileWriteResult written = WriteFileAtomically(path, std::vector<uint8_t>(100000, 'x'));
        EXPECT_FALSE(written);
        EXPECT_NE(written.Error.find(std::generic_category().message(error)), std::string::npos) << written.Error;
        EXPECT_NE(written.Error.find(path), std::string::npos) << written.Error;
    }
    {
        ScopedWriteFault full(ENOSPC);
        EXPECT_FALSE(WriteFileAtomically(path, {}));  // nothing to write still fails to commit
    }
    // After four failed writes, three with data and one empty, the old text is intact and the
    // folder holds nothing but the file itself.
    EXPECT_EQ(Text(path), "the old route");
    EXPECT_EQ(Names(), std::vector<std::string>{"route.zrt"});
    EXPECT_TRUE(WriteFileAtomically(path, Bytes("after")));  // the fault is gone with its scope
    EXPECT_EQ(Text(path), "after");
}

TEST_F(FileIOTest, WhatIsNotAPlainFileIsNotReplaced)
{
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directories(folder / "dir");
    // Renaming a new file over a fifo would succeed and destroy it, so the kind of the existing
    // entry has to be checked before the replacement.
    for (const char* name : {"fifo", "dir"}) {
        FileWriteResult written = WriteFileAtomically(Path(name), Bytes("x"));
        EXPECT_NE(written.Error.find("not a regular file"), std::string::npos) << written.Error;
    }
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    // The parent folder is not created on the way; the listing below would show "missing" if it
    // were.
    FileWriteResult noFolder = WriteFileAtomically(Path("missing/x.ini"), Bytes("x"));
    EXPECT_NE(noFolder.Error.find("No such file or directory"), std::string::npos) << noFolder.Error;
    EXPECT_EQ(Names(), (std::vector<std::string>{"dir", "fifo"}));
}

TEST_F(FileIOTest, TemporariesACrashLeftAreRemovedAfterADay)
{
    // Both names end in ".tmp-" and six letters or digits, and both are aged two days. They belong
    // to different files, so the clean-up is not tied to the name being written.
    const std::vector<std::string> stale = {"Kartolo.ini.tmp-a1B2c3", "city.zcm.tmp-ZZZZZZ"};
    const std::vector<std::string> kept = {"fresh.ini.tmp-Q1w2E3",  // a writer may still be busy with it
                                           "notes.tmp-abc",          // not our pattern
                                           "notes.tmp-abc!de", "other.txt"};
    for (const auto& name : stale) {
        ASSERT_TRUE(WriteFileAtomically(Path(name), Bytes("half")));
        Age(Path(name), 2 * 24 * 3600);
    }
    for (const auto& name : kept) {
        ASSERT_TRUE(WriteFileAtomically(Path(name), Bytes("x")));
        // The factor is 0 for the fresh file, which keeps the present time, and 1 for the others,
        // which become two days old. Those others therefore survive by their names and not by
        // their age.
        Age(Path(name), 2 * 24 * 3600 * (name.find("fresh") == 0 ? 0 : 1));
    }
    fs::create_directories(folder / "old.tmp-dir123");  // only files are ours to remove
    ASSERT_TRUE(WriteFileAtomically(Path("Kartolo.ini"), Bytes("record")));
    // Writes in the loops above may clean the folder too, so the test judges just the final
    // listing: the kept names, the file written last and the folder.
    std::vector<std::string> expected = kept;
    expected.push_back("Kartolo.ini");
    expected.push_back("old.tmp-dir123");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

TEST_F(FileIOTest, ReadingRefusesFifosFoldersAndFilesBeyondTheCapWithoutBlocking)
{
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);  // a blocking open would wait for a writer forever
    fs::create_directories(folder / "dir");
    {
        int fd = ::open(Path("huge").c_str(), O_CREAT | O_WRONLY, 0600);
        // ftruncate sets the length without writing data, so the file takes hardly any disk space.
        // The cast comes before the shift because 64 << 30 is 68719476736, too large for a 32-bit
        // int; the "huge" row expects the same number in its message.
        ASSERT_EQ(::ftruncate(fd, off_t(64) << 30), 0);  // 64 GB, all holes
        ::close(fd);
    }
    ASSERT_TRUE(WriteFileAtomically(Path("small"), Bytes("12345")));
    struct Row {
        const char* name;
        const char* reason;
        bool missing;
    };
    // With a cap of 4, "small" is one byte over. Missing is set for the absent file alone, which
    // lets a caller tell "not there" from "there but refused".
    for (const Row& row : {Row{"fifo", "not a regular file", false}, Row{"dir", "a folder", false},
                           Row{"huge", "too large (68719476736 bytes, at most 4)", false},
                           Row{"small", "too large (5 bytes", false},
                           Row{"none", "No such file or directory", true}}) {
        FileReadResult read = ReadFileLimited(Path(row.name), 4);
        EXPECT_FALSE(read) << row.name;
        EXPECT_NE(read.Error.find(row.reason), std::string::npos) << read.Error;
        EXPECT_EQ(read.Missing, row.missing) << row.name;
        EXPECT_TRUE(read.Bytes.empty());
    }
    // The cap is inclusive: five bytes under a cap of five are read in full.
    FileReadResult read = ReadFileLimited(Path("small"), 5);
    ASSERT_TRUE(read) << read.Error;
    EXPECT_EQ(read.Bytes, Bytes("12345"));
}

}  // namespace
}  // namespace kartolo
