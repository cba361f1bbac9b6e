#pragma once
// Fetches a map URL into a file with libcurl, through a proxy when one is
// given.  The file appears only when the whole transfer succeeded (it is
// written beside the target and renamed over it).

#include <cstdint>
#include <functional>
#include <string>

namespace kartolo {

struct TProxySettings {
    std::string Host;  // empty: no proxy
    int32_t Port = 0;
    std::string User;
    std::string Password;
};

class TMapDownloader {
public:
    // Percent done, 0 to 100; called on the calling thread during the transfer.
    using Progress = std::function<void(int percent)>;

    // True when the URL was fetched (HTTP status below 400) into `target`;
    // `error` then stays empty, otherwise it says what failed.
    static bool Fetch(const std::string& url, const std::string& target, const TProxySettings& proxy,
                      const Progress& progress, std::string& error);
};

}  // namespace kartolo
