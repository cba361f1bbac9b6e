/*
 * Interprets command line strings without opening files or registering anything; the caller acts
 * on the result.
 */
#include "viewer/core/StartupSwitches.h"

namespace kartolo {

TStartupSwitches ParseStartupSwitches(const std::vector<std::string>& arguments)
{
    TStartupSwitches switches;
    for (const std::string& argument : arguments) {
        if (argument.empty()) break;
        if (argument == "/regserver" || argument == "-regserver") switches.Register = true;
        if (argument == "/unregserver" || argument == "-unregserver") switches.Unregister = true;
    }
    return switches;
}

std::string_view FileExtension(std::string_view path)
{
    // Looking for either character from the end makes a dot in a directory name harmless:
    // "a.b/map" stops at the slash and has no extension.
    size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.') return {};
    return path.substr(dot);
}

bool IsMapArgument(std::string_view argument)
{
    return !argument.empty() && FileExtension(argument) == ".zcm";
}

}  // namespace kartolo
