#include "control/MapDownloader.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace kartolo {
namespace {

struct Transfer {
    std::FILE* file = nullptr;
    const TMapDownloader::Progress* progress = nullptr;
    int lastPercent = -1;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* context)
{
    auto* transfer = static_cast<Transfer*>(context);
    return std::fwrite(data, size, count, transfer->file) * size;
}

int ReportProgress(void* context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(context);
    if (!transfer->progress || !*transfer->progress || total <= 0) return 0;
    int percent = int(done * 100 / total);
    if (percent != transfer->lastPercent) {
        transfer->lastPercent = percent;
        (*transfer->progress)(percent);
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
    if (proxy.Port > 0) curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(proxy.Port));
    if (!proxy.User.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.User.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.Password.c_str());
    }
}

}  // namespace

bool TMapDownloader::Fetch(const std::string& url, const std::string& target, const TProxySettings& proxy,
                           const Progress& progress, std::string& error)
{
    static CurlGlobal global;
    error.clear();
    std::string temp = target + ".part";
    Transfer transfer;
    transfer.progress = &progress;
    transfer.file = std::fopen(temp.c_str(), "wb");
    if (!transfer.file) {
        error = "cannot write " + temp;
        return false;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
    if (curl) {
        CURL* c = curl.get();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ReportProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        ApplyProxy(c, proxy);
        code = curl_easy_perform(c);
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    }
    bool written = std::fclose(transfer.file) == 0;
    if (code != CURLE_OK) error = curl_easy_strerror(code);
    else if (status >= 400) error = "HTTP status " + std::to_string(status);
    else if (!written) error = "cannot write " + temp;
    if (error.empty() && std::rename(temp.c_str(), target.c_str()) != 0) error = "cannot write " + target;
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return false;
    }
    if (progress) progress(100);
    return true;
}

}  // namespace kartolo
