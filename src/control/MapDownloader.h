#pragma once
// Fetches a map URL into the map cache with libcurl, through a proxy when one
// is given.  Only a whole map is ever committed: an HTTP 200 whose body
// starts with the map magic and a supported version, of no more than the
// size cap, written to a temporary of a unique name beside the target and
// renamed over it.  Everything else (another status, a web page, a cut
// body, a stall, a cancel) leaves the target as it was and says why.
// Fetch blocks its thread; the control runs it on a worker thread.

#include <atomic>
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

// What ends a download that does not finish on its own.
struct TDownloadLimits {
    long ConnectSeconds = 20;
    // Slower than this many bytes a second for LowSpeedSeconds ends it (a
    // server that trickles must not hold the user forever); 0 disables.
    long LowSpeedBytesPerSecond = 1024;
    long LowSpeedSeconds = 30;
    long TotalSeconds = 30 * 60;
    uint64_t MaxBytes = uint64_t(2) << 30;
};

struct TDownloadRequest {
    std::string Url;
    std::string Target;
    TProxySettings Proxy;
    TDownloadLimits Limits;
    // Percent done, 0 to 100, called on the downloading thread.
    std::function<void(int percent)> Progress;
    // Set from any thread to stop the transfer.
    const std::atomic<bool>* Cancel = nullptr;
};

class TMapDownloader {
public:
    using Progress = std::function<void(int percent)>;

    // True when a map was committed to the request's target; otherwise
    // `error` says what failed (curl's message, the HTTP status, why the
    // body is not a map).
    static bool Fetch(const TDownloadRequest& request, std::string& error);
    // The same with the default limits.
    static bool Fetch(const std::string& url, const std::string& target, const TProxySettings& proxy,
                      const Progress& progress, std::string& error);
};

}  // namespace kartolo
