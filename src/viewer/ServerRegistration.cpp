/*
 * Registering writes one activation file into the user's service folder and unregistering deletes
 * it. Both sides build the path from ServiceFolder and AutomationServiceFileName, so a
 * registration is found again only while XDG_DATA_HOME and HOME still lead to the same folder.
 * Each failure ends the call early with one line on stderr and false.
 */
#include "viewer/ServerRegistration.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/FileIO.h"
#include "viewer/core/AutomationServiceFile.h"

namespace kartolo {

namespace {

std::string ServiceFolder() { return AutomationServiceFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

}  // namespace

bool RegisterAutomationServer(const std::string& executablePath)
{
    const std::string folder = ServiceFolder();
    // The executable's path must be absolute: it goes into the file's text, where a relative one
    // would depend on the reader's current folder.
    if (folder.empty() || executablePath.empty() || executablePath[0] != '/') {
        std::fprintf(stderr, "kartolo: the automation server is not registered: %s\n",
                     folder.empty() ? "neither XDG_DATA_HOME nor HOME names a folder"
                                    : "the program's own path is unknown");
        return false;
    }
    std::error_code error;
    // A folder that already exists sets no error, so registering again gets past this step.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "kartolo: the automation server is not registered: %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    const std::string path = folder + "/" + AutomationServiceFileName;
    const std::string text = AutomationServiceFileText(executablePath);
    const FileWriteResult written = WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
    if (!written) {
        std::fprintf(stderr, "kartolo: the automation server is not registered: %s\n", written.Error.c_str());
        return false;
    }
    std::printf("kartolo: the automation server is registered (%s)\n", path.c_str());
    return true;
}

bool UnregisterAutomationServer()
{
    const std::string folder = ServiceFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "kartolo: the automation server registration is not removed: neither XDG_DATA_HOME nor HOME names a folder\n");
        return false;
    }
    const std::string path = folder + "/" + AutomationServiceFileName;
    std::error_code error;
    // A missing file makes remove return false without setting the error, so it changes only the
    // message below and the result is still true.
    const bool removed = std::filesystem::remove(path, error);
    if (error) {
        std::fprintf(stderr, "kartolo: the automation server registration is not removed: %s: %s\n", path.c_str(),
                     error.message().c_str());
        return false;
    }
    std::printf(removed ? "kartolo: the automation server registration is removed (%s)\n"
                        : "kartolo: the automation server was not registered (%s)\n",
                path.c_str());
    return true;
}

}  // namespace kartolo
