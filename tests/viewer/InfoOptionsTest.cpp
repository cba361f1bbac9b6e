/*
 * Checks how a command line is sorted into help, version, an unknown option or a plain start, and
 * which texts answer the last two requests. A table of argument lists goes through
 * ParseInfoOptions, then the texts are searched for the pieces that matter, so their full wording
 * stays free.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Version.h"
#include "viewer/core/InfoOptions.h"

namespace kartolo {
namespace {

TEST(InfoOptions, HelpAndVersionEndTheProgramAndUnknownOptionsAreRefused)
{
    struct Case {
        std::vector<std::string> arguments;
        bool help, version;
        // Holds the first refused option only, so --frobnicate --wobble gives --frobnicate; empty
        // means nothing was refused.
        std::string unknown;
    } cases[] = {
        {{}, false, false, ""},
        {{"city.zcm"}, false, false, ""},
        {{"--help"}, true, false, ""},
        {{"-h"}, true, false, ""},
        {{"city.zcm", "--version"}, false, true, ""},
        {{"--frobnicate", "--wobble"}, false, false, "--frobnicate"},
        // The toolkit's own options, the screenshot option and the
        // registration switches start the program as before.
        {{"--platform", "offscreen", "-style", "fusion", "--style=fusion"}, false, false, ""},
        {{"city.zcm", "--screenshot", "out.png"}, false, false, ""},
        {{"/regserver", "-unregserver", "/Automation"}, false, false, ""},
        {{"--"}, false, false, ""},
    };
    for (const Case& c : cases) {
        const TInfoOptions o = ParseInfoOptions(c.arguments);
        // front() on an empty vector is undefined, so the row without arguments needs its own
        // label.
        const std::string row = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(o.Help, c.help) << row;
        EXPECT_EQ(o.Version, c.version) << row;
        EXPECT_EQ(o.Unknown, c.unknown) << row;
    }
}

TEST(InfoOptions, TheVersionTextNamesTheVersionAndTheDialogLibrary)
{
    const std::string found = VersionText("/usr/lib/x86_64-linux-gnu/kartolo/libzeldialogs.so");
    // rfind with position 0 can match only at the start, making this a prefix check.
    EXPECT_EQ(found.rfind(std::string("kartolo ") + Version::Text + " ", 0), 0u) << found;
    EXPECT_NE(found.find("/usr/lib/x86_64-linux-gnu/kartolo/libzeldialogs.so"), std::string::npos);
    EXPECT_NE(VersionText("").find("не найдена"), std::string::npos);
    EXPECT_NE(UnknownOptionText("--x").find("«--x»"), std::string::npos);
}

}  // namespace
}  // namespace kartolo
