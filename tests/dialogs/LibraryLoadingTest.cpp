// Finding and loading the library: absolute paths only, and every call
// harmless when the library or its export is missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <dlfcn.h>

#include <array>
#include <filesystem>

#include "DialogDriver.h"
#include "base/Cp1251.h"
#include "dialogs/Tzeldialogs.h"

namespace kartolo {
namespace {

// Every entry point of the wrapper gives -1 and touches none of its
// buffers; the version text says why.
void ExpectNoDialogs(const TZelDialogs& dialogs, const char* version)
{
    EXPECT_EQ(dialogs.MsgBox("Caption", "Text", "ICONWARNING"), -1);
    EXPECT_EQ(dialogs.MsgBox("Caption", "Text", "Yes", "No", 255, 0, "ICONQUESTION"), -1);
    std::string answer = "kept";
    EXPECT_EQ(dialogs.InputBox("Caption", "Text", "", answer), -1);
    EXPECT_EQ(answer, "kept");
    std::array<uint8_t, 8> block = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string description = "{OKBUTTON(1,0,0,0,0,0,Ok) NUMBOX(0,0,0,0,0,0,0,0,0)}";
    EXPECT_EQ(dialogs.FreeDialog("Caption", description, block.data(), 300, 120), -1);
    EXPECT_EQ(dialogs.FreeDialog("Caption", description, std::span<uint8_t>(block), 300, 120), -1);
    EXPECT_EQ(block[0], 1);
    std::string value = "kept";
    EXPECT_EQ(dialogs.SetSettingParamValue("Section", "Name", "Value"), -1);
    EXPECT_EQ(dialogs.GetSettingParamValue("Section", "Name", value), -1);
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(dialogs.DllVersion(), version);
}

TEST(LibraryLoading, MissingLibraryGivesMinusOneEverywhere)
{
    TZelDialogs dialogs;
    dialogs.SetLibraryFolder("/nonexistent/kartolo/lib");
    ExpectNoDialogs(dialogs, "Library zeldialogs.dll inaccessible");
}

TEST(LibraryLoading, LibraryWithoutTheExportsGivesMinusOneEverywhere)
{
    TZelDialogs dialogs;
    dialogs.SetLibraryFolder(KARTOLO_TEST_STUB_DIR);
    ExpectNoDialogs(dialogs, "Function zeldialogsdllinfo not found");
}

TEST(LibraryLoading, TriesOnlyAbsolutePathsStartingBesideTheExecutable)
{
    TZelDialogs dialogs;
    std::vector<std::string> candidates = dialogs.LibraryCandidates();
    ASSERT_GE(candidates.size(), 2u);  // beside the executable, then the library folder
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(candidates.front(), (exe.parent_path() / TZelDialogs::LibraryFileName).string());
    for (const std::string& path : candidates) {
        EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
        // No folder derived upward: "<exe>/../lib" can be anyone's folder.
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
        EXPECT_NE(path, (exe.parent_path().parent_path() / "lib" / TZelDialogs::LibraryFileName).string());
    }
    EXPECT_EQ(candidates.back(), std::string(KARTOLO_INSTALL_LIBDIR) + "/" + TZelDialogs::LibraryFileName);

    // A relative folder would mean the working directory: nothing is tried.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(test::BuiltLibraryFolder());
    dialogs.SetLibraryFolder(".");
    EXPECT_TRUE(dialogs.LibraryCandidates().empty());
    EXPECT_EQ(dialogs.DllVersion(), "Library zeldialogs.dll inaccessible");
    std::filesystem::current_path(previous);
}

TEST(LibraryLoading, BuiltLibraryAnswersVersionAndSettings)
{
    TZelDialogs dialogs = test::BuiltDialogs();
    EXPECT_EQ(dialogs.DllVersion().rfind("zeldialogs ", 0), 0u) << dialogs.DllVersion();

    const std::string value = Cp1251::FromUtf8("Значение с пробелом");
    EXPECT_EQ(dialogs.SetSettingParamValue("Viewer", "Key", value), 1);
    std::string read;
    EXPECT_EQ(dialogs.GetSettingParamValue("Viewer", "Key", read), 1);
    EXPECT_EQ(read, value);
    read = "stale";
    EXPECT_EQ(dialogs.GetSettingParamValue("Viewer", "Missing", read), 0);
    EXPECT_EQ(read, "");
    EXPECT_EQ(dialogs.SetSettingParamValue("Viewer", "", value), 0);
}

// The hook that lets a test answer dialogs is no part of what the program
// ships; only the test build has it.
TEST(LibraryLoading, OnlyTheTestBuildExportsTheDriverHook)
{
    auto exports = [](const std::string& folder) {
        const std::string path = folder + "/" + TZelDialogs::LibraryFileName;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << path;
        if (!handle) return false;
        const bool found = dlsym(handle, "_ZelDlgSetTestDriver") != nullptr;
        EXPECT_NE(dlsym(handle, "_ZelDlgBox1"), nullptr) << path;
        dlclose(handle);
        return found;
    };
    EXPECT_FALSE(exports(test::ShippedDialogLibraryFolder()));
    EXPECT_TRUE(exports(test::TestDialogLibraryFolder()));
}

// Without a test driver the library is really unloaded after each call,
// straight after its widgets were shown; the application must not notice.
TEST(LibraryLoading, UnloadsAfterEachDialog)
{
    const std::string path = test::BuiltLibraryFolder() + "/" + TZelDialogs::LibraryFileName;
    QTimer closer;
    int closed = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            ++closed;
        }
    });
    closer.start(5);
    TZelDialogs dialogs = test::BuiltDialogs();
    std::vector<uint8_t> block(256, 0);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(dialogs.MsgBox("Caption", "Text", "ICONWARNING"), 2);
        EXPECT_EQ(dialogs.FreeDialog("Dialog", "{OKBUTTON(1,1,1,0,0,0,Ok) EDIT(0,1,30,90,0,0,0)}",
                                     std::span<uint8_t>(block), 100, 80),
                  0);
        QCoreApplication::processEvents();
        EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";
    }
    EXPECT_EQ(closed, 6);
}

}  // namespace
}  // namespace kartolo
