#include "control/MapCache.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Cp1251.h"

namespace kartolo {
namespace {

std::string CacheRoot()
{
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) return appData;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache";
    return {};
}

bool StartsWithLowered(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    return Cp1251::ToLower(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

bool TMapCache::IsUrl(std::string_view fileName)
{
    return StartsWithLowered(fileName, "http:") || StartsWithLowered(fileName, "https:");
}

std::string TMapCache::Folder()
{
    std::string root = CacheRoot();
    if (root.empty()) return {};
    std::filesystem::path folder = std::filesystem::path(root) / "ZelCityMap" / "Data";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) return {};
    return folder.string() + "/";
}

std::optional<std::string> TMapCache::FileNameFor(std::string_view url)
{
    // The original turned every "/" into "\" and took what follows the last
    // "\"; both separators end a segment here, so no name can climb out of
    // the cache folder.
    std::string lowered = Cp1251::ToLower(url);
    size_t cut = lowered.find_last_of("/\\");
    std::string name = cut == std::string::npos ? lowered : lowered.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

std::optional<std::string> TMapCache::FileFor(std::string_view url)
{
    auto name = FileNameFor(url);
    if (!name) return std::nullopt;
    std::string folder = Folder();
    if (folder.empty()) return std::nullopt;
    return folder + *name;
}

}  // namespace kartolo
