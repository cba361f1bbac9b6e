#pragma once
// The session bus's activation file for the automation server: where it
// lives for this user and what it says.  The bus starts the viewer by this
// file when a client calls the server's name and no viewer holds it.

#include <string>

namespace kartolo {

inline constexpr const char* AutomationServiceFileName = "Kartolo.ZelKartolo.service";

// "$XDG_DATA_HOME/dbus-1/services" when that is an absolute path, else
// "$HOME/.local/share/dbus-1/services"; empty without either.
std::string AutomationServiceFolder(const char* xdgDataHome, const char* home);

// The file's text: the bus name and the command line, the executable's
// absolute path (quoted for the bus's parser when it needs it) and
// " /Automation".
std::string AutomationServiceFileText(const std::string& executablePath);

}  // namespace kartolo
