#pragma once
// Where maps given by URL are kept: "<cache root>/ZelCityMap/Data/<file>",
// the cache root being $APPDATA when it is set, else the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache).  The file name is the URL's last path
// segment, lowered, so "http://host/maps/City.zcm" is cached as "city.zcm".
// The cache holds only maps: what is committed or served is checked for the
// map header first.

#include <cstddef>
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
    // The name part alone (no folder), or none as above.  The URL is UTF-8;
    // it is lowered in the map's code page, so "Город.zcm" gives "город.zcm"
    // (a name with characters the code page lacks has its Latin letters
    // lowered and the rest kept).
    static std::optional<std::string> FileNameFor(std::string_view url);

    // The magic and the version that start every map file.
    static constexpr size_t HeaderSize = 8;
    // Empty when `head` starts a map this program reads; otherwise why not.
    static std::string HeaderProblem(std::string_view head);
    // True when `path` is a regular file that starts as a map should.
    static bool HoldsMap(const std::string& path);
};

}  // namespace kartolo
