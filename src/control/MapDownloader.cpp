/*
 * Runs one libcurl transfer into a temporary file and renames it over the target only when nothing
 * went wrong. Curl calls back with header lines, body chunks and progress; all three callbacks
 * share one Transfer, and whichever stops the transfer first leaves its reason in `failure`.
 * Outcome then merges that reason, curl's result code, the HTTP status and the header test into
 * one text, and an empty text is what permits the commit.
 */
#include "control/MapDownloader.h"

#include <curl/curl.h>

#include <memory>

#include "base/AtomicFile.h"
#include "control/MapCache.h"

namespace kartolo {
namespace {

// Lives on the stack of Fetch for the whole transfer and is handed to the callbacks as their
// context pointer.
struct Transfer {
    const TDownloadRequest* request = nullptr;
    CURL* curl = nullptr;
    AtomicFile file;
    std::string head;  // the first bytes, checked for the map header
    uint64_t received = 0;
    std::string statusLine;  // "404 Not Found" of the last answer
    std::string failure;     // why we stopped the transfer ourselves
    int lastPercent = -1;
};

std::string StatusReason(long status, const std::string& statusLine)
{
    if (!statusLine.empty()) return "HTTP status " + statusLine;
    return "HTTP status " + std::to_string(status);
}

std::string SizeReason(uint64_t maxBytes)
{
    return "the map is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

// Curl passes one header line per call. After a redirect a new status line replaces the earlier
// one, so the last answer's remains. For "HTTP/1.1 404 Not Found" the space is at 8 and the last
// character at 21, which keeps the 13 characters "404 Not Found".
size_t KeepStatusLine(char* data, size_t size, size_t count, void* context)
{
    auto* transfer = static_cast<Transfer*>(context);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        size_t code = line.find(' ');
        size_t end = line.find_last_not_of("\r\n");
        transfer->statusLine = code == std::string::npos || end == std::string::npos || end <= code
                                   ? std::string()
                                   : line.substr(code + 1, end - code);
    }
    // Any other count would make curl abort the transfer.
    return size * count;
}

// Judges a chunk before it is written; false means that `failure` holds the reason.
bool CheckBody(Transfer& transfer, const char* data, size_t bytes)
{
    // `received` grows only after a successful write, so the status is looked at before the first
    // chunk is stored.
    if (transfer.received == 0) {
        long status = 0;
        curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) {
            transfer.failure = StatusReason(status, transfer.statusLine);
            return false;
        }
    }
    // Counts what really arrives, so the cap also holds when the server announces no size.
    if (transfer.received + bytes > transfer.request->Limits.MaxBytes) {
        transfer.failure = SizeReason(transfer.request->Limits.MaxBytes);
        return false;
    }
    // Chunks may be of any length, so the header is gathered across calls: after 3 bytes, a chunk
    // of 10 adds only 5. It is judged once, when the eighth byte is in; a body that ends sooner is
    // left to Outcome.
    if (transfer.head.size() < TMapCache::HeaderSize) {
        transfer.head.append(data, std::min(bytes, TMapCache::HeaderSize - transfer.head.size()));
        if (transfer.head.size() == TMapCache::HeaderSize) transfer.failure = TMapCache::HeaderProblem(transfer.head);
    }
    return transfer.failure.empty();
}

size_t WriteBody(char* data, size_t size, size_t count, void* context)
{
    auto* transfer = static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    // Returning fewer bytes than were offered makes curl end the transfer with a write error.
    if (!CheckBody(*transfer, data, bytes)) return 0;
    if (!transfer->file.Write(data, bytes)) {
        transfer->failure = transfer->file.Error();
        return 0;
    }
    transfer->received += bytes;
    return bytes;
}

// Curl also calls this while no data is moving, so a cancel is noticed during a stall. A nonzero
// return aborts the transfer.
int ReportProgress(void* context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(context);
    const TDownloadRequest& request = *transfer->request;
    if (request.Cancel && request.Cancel->load()) {
        transfer->failure = "cancelled";
        return 1;
    }
    // The total is 0 while the size is unknown; this also guards the division below.
    if (!request.Progress || total <= 0) return 0;
    // Rounds down: 1500 of 4000 bytes give 37.
    int percent = int(done * 100 / total);
    if (percent != transfer->lastPercent) {
        transfer->lastPercent = percent;
        request.Progress(percent);
    }
    return 0;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ApplyProxy(CURL* curl, const TProxySettings& proxy)
{
    if (proxy.Host.empty()) return;
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.Host.c_str());
    // Without a port here, curl takes the one in the host string or its own default.
    if (proxy.Port > 0) curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(proxy.Port));
    if (!proxy.User.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.User.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.Password.c_str());
    }
}

void ApplyLimits(CURL* c, const TDownloadLimits& limits)
{
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.ConnectSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.LowSpeedBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.LowSpeedSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.TotalSeconds);
    // Refused before the body when the server announces its size.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.MaxBytes));
}

// The reason a finished transfer is not a map, or empty when it is one.
std::string Outcome(Transfer& transfer, CURLcode code, const char* curlMessage)
{
    // Our own reason comes first: when a callback stops the transfer, curl's code only says that a
    // write failed or a callback aborted.
    if (!transfer.failure.empty()) return transfer.failure;
    if (code == CURLE_FILESIZE_EXCEEDED) return SizeReason(transfer.request->Limits.MaxBytes);
    if (code != CURLE_OK) return *curlMessage ? curlMessage : curl_easy_strerror(code);
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return StatusReason(status, transfer.statusLine);  // 204, 304: no body came
    // Catches a 200 answer with an empty body or fewer than eight bytes, which CheckBody had no
    // full header to judge.
    return TMapCache::HeaderProblem(transfer.head);
}

}  // namespace

bool TMapDownloader::Fetch(const TDownloadRequest& request, std::string& error)
{
    // Initialised once, by the first call; the language makes other threads that arrive meanwhile
    // wait for it.
    static CurlGlobal global;
    error.clear();
    // Declared before the curl handle and so destroyed after it, since the handle keeps pointers
    // to it.
    Transfer transfer;
    transfer.request = &request;
    // Opened before any network work, so a target that cannot be written fails at once.
    if (!transfer.file.Open(request.Target)) {
        error = transfer.file.Error();
        return false;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = curl_easy_strerror(CURLE_FAILED_INIT);
        return false;
    }
    CURL* c = curl.get();
    transfer.curl = c;
    char curlMessage[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(c, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlMessage);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we run on a worker thread
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    // A redirect must not lead to another scheme, such as a local file.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    ApplyLimits(c, request.Limits);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, KeepStatusLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this line neither the percentage nor a cancel
    // would work.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    ApplyProxy(c, request.Proxy);
    CURLcode code = curl_easy_perform(c);
    error = Outcome(transfer, code, curlMessage);
    if (error.empty() && !transfer.file.Commit()) error = transfer.file.Error();
    if (!error.empty()) return false;  // the temporary goes with `transfer`
    // Sent only after the commit, and also when the server gave no size to compute a percentage
    // from.
    if (request.Progress) request.Progress(100);
    return true;
}

// Cancel stays null here, so such a transfer ends only by itself, by an error or by the default
// limits.
bool TMapDownloader::Fetch(const std::string& url, const std::string& target, const TProxySettings& proxy,
                           const Progress& progress, std::string& error)
{
    TDownloadRequest request;
    request.Url = url;
    request.Target = target;
    request.Proxy = proxy;
    request.Progress = progress;
    return Fetch(request, error);
}

}  // namespace kartolo
