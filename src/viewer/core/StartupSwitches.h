#pragma once
// The command line of the viewer: the automation server's registration
// switches and the map to open.  Switches and the map extension are compared
// exactly, letter case included: "/REGSERVER" is no switch and "CITY.ZCM" is
// no map.

#include <string>
#include <string_view>
#include <vector>

namespace kartolo {

struct TStartupSwitches {
    bool Register = false;
    bool Unregister = false;
    // Any switch ends the program once its work is done.
    bool Any() const { return Register || Unregister; }
};

// `arguments` without the program name; scanning stops at the first empty one.
TStartupSwitches ParseStartupSwitches(const std::vector<std::string>& arguments);

// The extension of the last path segment from its last dot on (".zcm"), or
// empty text when that segment has no dot.
std::string_view FileExtension(std::string_view path);
// The map the viewer opens when its window is first shown: the first
// argument, when it is not empty and its extension is exactly ".zcm".
bool IsMapArgument(std::string_view argument);

}  // namespace kartolo
