#include "viewer/core/AutomationServiceFile.h"

namespace kartolo {

namespace {

bool PlainPathChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
           c == '_' || c == '-' || c == '+';
}

// The bus splits the Exec line as a shell does: a path with blanks, quotes
// or other signs goes in single quotes, a quote inside as '\''.
std::string QuotedForExec(const std::string& path)
{
    bool plain = !path.empty();
    for (char c : path) plain = plain && PlainPathChar(c);
    if (plain) return path;
    std::string quoted = "'";
    for (char c : path) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

std::string AutomationServiceFolder(const char* xdgDataHome, const char* home)
{
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/dbus-1/services";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/dbus-1/services";
    return {};
}

std::string AutomationServiceFileText(const std::string& executablePath)
{
    return "[D-BUS Service]\nName=Kartolo.ZelKartolo\nExec=" + QuotedForExec(executablePath) + " /Automation\n";
}

}  // namespace kartolo
