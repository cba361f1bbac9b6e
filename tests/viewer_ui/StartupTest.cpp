/*
 * Checks two command-line rules: how the registration switches are picked out of the argument
 * list, and which arguments count as map paths. Both tests walk a table, so a new case is one more
 * row.
 */
#include <gtest/gtest.h>

#include "viewer/core/StartupSwitches.h"

namespace kartolo {
namespace {

TEST(StartupTest, SwitchesAreComparedExactlyUpToTheFirstEmptyArgument)
{
    // A switch counts only in lower case, after either a slash or a dash. Both can be on together,
    // and each expected value is checked apart from `Any()`.
    struct Row {
        std::vector<std::string> arguments;
        bool reg, unreg;
    };
    const Row rows[] = {
        {{"/regserver"}, true, false},
        {{"-regserver"}, true, false},
        {{"/REGSERVER"}, false, false},
        {{"-Unregserver"}, false, false},
        {{"map.zcm", "-unregserver"}, false, true},
        {{"/regserver", "/unregserver"}, true, true},
        {{"map.zcm", "", "/regserver"}, false, false},
        {{}, false, false},
    };
    for (const Row& row : rows) {
        TStartupSwitches s = ParseStartupSwitches(row.arguments);
        SCOPED_TRACE(row.arguments.empty() ? "(none)" : row.arguments.back());
        EXPECT_EQ(s.Register, row.reg);
        EXPECT_EQ(s.Unregister, row.unreg);
        EXPECT_EQ(s.Any(), row.reg || row.unreg);
    }
}

TEST(StartupTest, OnlyAnExactZcmExtensionNamesAMap)
{
    // The extension runs from the last dot of the last path part: "old.city.zcm" gives ".zcm",
    // while the dot in "maps.zcm/city" belongs to a folder.
    const std::pair<const char*, bool> rows[] = {
        {"city.zcm", true},          {"/maps/old.city.zcm", true}, {"city.ZCM", false},
        {"city.Zcm", false},         {"city.zcm.bak", false},      {"maps.zcm/city", false},
        {"city", false},             {"", false},                  {".zcm", true},
    };
    for (auto [argument, isMap] : rows) EXPECT_EQ(IsMapArgument(argument), isMap) << argument;
    EXPECT_EQ(FileExtension("a/b.c/d"), "");
    EXPECT_EQ(FileExtension("a/b.tar.gz"), ".gz");
}

}  // namespace
}  // namespace kartolo
