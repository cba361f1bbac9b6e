// The settings record as the viewer reads it from its file: whatever the
// file holds, reading keeps exactly the bytes the record has room for, and a
// saved record reads back byte for byte.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "viewer/core/ViewerSettings.h"

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        // Memory-backed when we can: every run syncs two files and a folder.
        const char* tmp = std::getenv("TMPDIR");
        std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
        std::string pattern = base + "/kartolo-fuzz-settings-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        // A plain copy: the string itself may be gone when exit handlers run.
        static char made[4096];
        std::snprintf(made, sizeof made, "%s", pattern.c_str());
        std::atexit([] { std::filesystem::remove_all(made); });
        return pattern;
    }();
    return folder;
}

void Check(bool condition)
{
    if (!condition) std::abort();
}

void Exercise(const kartolo::ViewerSettings& s)
{
    volatile size_t sink = 0;
    sink = sink + size_t(s.UseDirectDraw()) + size_t(s.ScalingMode()) + size_t(s.GridCoordMode()) +
           size_t(s.CursorCoordMode()) + s.MapSymbolFile().size() + s.NetworkSymbolFile().size() +
           s.TileCacheFolder().size() + size_t(s.DownloadMissingTiles()) + s.ProxyAddress().size() +
           s.ProxyPort() + s.ProxyUser().size() + s.ProxyPasswordField()[0] + size_t(s.KeepProxyPassword());
    sink = sink + size_t(s.LongitudeCoefficient() != 0) + size_t(s.LatitudeCoefficient() != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = Folder() + "/Kartolo.ini";
    const std::string output = Folder() + "/saved.ini";
    std::vector<uint8_t> bytes(data, data + size);
    Check(kartolo::WriteFileAtomically(input, bytes).Ok());

    kartolo::ViewerSettingsLoad loaded = kartolo::ViewerSettings::Read(input);
    Check(loaded.Problem.empty());
    const auto& record = loaded.Settings.Bytes();
    const size_t kept = std::min(size, kartolo::ViewerSettings::RecordSize);
    Check(std::equal(bytes.begin(), bytes.begin() + long(kept), record.begin()));
    Check(std::all_of(record.begin() + long(kept), record.end(), [](uint8_t b) { return b == 0; }));
    Exercise(loaded.Settings);

    Check(loaded.Settings.Save(output).Ok());
    Check(kartolo::ViewerSettings::Read(output).Settings.Bytes() == record);
    return 0;
}
