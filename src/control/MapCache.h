#pragma once
// Where maps given by URL are kept: "<cache root>/ZelCityMap/Data/<file>",
// the cache root being $APPDATA when it is set, else the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache).  The file name is the URL's last path
// segment, lowered, so "http://host/maps/City.zcm" is cached as "city.zcm".

#include <optional>
#include <string>
#include <string_view>

namespace kartolo {

class TMapCache {
public:
    // True for "http:" and "https:" addresses (any letter case).
    static bool IsUrl(std::string_view fileName);
    // The cache folder with a trailing "/", created with its parents; empty
    // when it cannot be created.
    static std::string Folder();
    // The cache file of a URL, or none when the URL's last segment cannot name
    // a file (empty, "." or "..") or the folder cannot be made.
    static std::optional<std::string> FileFor(std::string_view url);
    // The name part alone (no folder), or none as above.
    static std::optional<std::string> FileNameFor(std::string_view url);
};

}  // namespace kartolo
