/*
 * Checks how a map URL becomes a cached file: the cache derives a file name under APPDATA from the
 * URL, and the downloader commits a target file when the answer is a whole map. The replies come
 * from a local HTTP server that can slow, stall, cut short or mislabel them; a bare listening
 * socket serves for the connect time-out. The shared fixture points APPDATA at a folder it has
 * removed but not created again, so a test that writes or lists files there creates it first.
 * Failures are judged by the error text and by what is left in the folder.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "base/FileIO.h"
#include "control/MapCache.h"
#include "control/MapDownloader.h"
#include "support/LocalHttpServer.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

// Redirects the cache through APPDATA, which belongs to the whole process; TearDown takes it away
// again so that later tests don't inherit this folder.
class MapCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The probe file is written just to learn the temporary directory; the cache root is
        // placed beside it.
        m_root = std::filesystem::path(test::WriteTempFile("probe", {})).parent_path() / "appdata";
        // Files left by an earlier test would upset the checks for existing and missing files, so
        // the whole tree goes first.
        std::filesystem::remove_all(m_root);
        ::setenv("APPDATA", m_root.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("APPDATA"); }

    // Stands for the APPDATA folder; SetUp leaves it absent.
    std::filesystem::path m_root;
};

TEST_F(MapCacheTest, UrlsAndTheirCacheFiles)
{
    // The scheme is matched without regard to case and at the start of the text, so a local path
    // with "http:/" in its middle remains a file name.
    EXPECT_TRUE(TMapCache::IsUrl("HTTP://host/a.zcm"));
    EXPECT_TRUE(TMapCache::IsUrl("https://host/a.zcm"));
    EXPECT_FALSE(TMapCache::IsUrl("/home/user/http:/a.zcm"));
    EXPECT_FALSE(TMapCache::IsUrl("ftp://host/a.zcm"));

    auto file = TMapCache::FileFor("http://Host/Maps/City.zcm");
    ASSERT_TRUE(file);
    // The last part of the URL gives the name, lowered: "City.zcm" is kept as "city.zcm", while
    // host and folder play no part in it.
    EXPECT_EQ(*file, (m_root / "ZelCityMap" / "Data" / "city.zcm").string());
    // SetUp removed the tree, so FileFor itself must have made these directories.
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "ZelCityMap" / "Data"));

    // A null name means the URL must be refused: an empty last part, "." and ".." would name a
    // folder instead of a file. A backslash separates like a slash, so "a\..\..\b.zcm" yields
    // "b.zcm" and can't climb out of the cache folder. A query stays part of the name.
    struct Row { const char* url; const char* name; } rows[] = {
        {"http://host/maps/", nullptr}, {"http://host/maps/.", nullptr}, {"http://host/..", nullptr},
        {"http://host/a\\..\\..\\b.zcm", "b.zcm"}, {"http://host", "host"}, {"http://h/x.zcm?v=2", "x.zcm?v=2"},
    };
    for (const auto& row : rows) {
        auto name = TMapCache::FileNameFor(row.url);
        if (!row.name) EXPECT_FALSE(name) << row.url;
        else EXPECT_EQ(name.value_or("<none>"), row.name) << row.url;
    }
}

TEST_F(MapCacheTest, DownloadsIntoTheTargetOnlyOnSuccess)
{
    const std::vector<uint8_t> full = test::FullMapBytes();
    const std::string map(full.begin(), full.end());
    test::LocalHttpServer server({{"/maps/city.zcm", map}});
    ASSERT_GT(server.Port(), 0);
    std::string target = (m_root / "city.zcm").string();
    std::filesystem::create_directories(m_root);
    // Starts at a value that is no percentage, so the check for 100 shows that the callback ran.
    int lastPercent = -1;
    std::string error;
    EXPECT_TRUE(TMapDownloader::Fetch(server.Url("/maps/city.zcm"), target, {}, [&](int p) { lastPercent = p; },
                                      error))
        << error;
    EXPECT_EQ(lastPercent, 100);
    auto bytes = ReadWholeFile(target);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), map);

    // A separate target, so the file fetched above can't hide one left by the failed request.
    std::string missing = (m_root / "missing.zcm").string();
    EXPECT_FALSE(TMapDownloader::Fetch(server.Url("/nothing.zcm"), missing, {}, {}, error));
    EXPECT_NE(error.find("404"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(missing + ".part"));

    // Nobody listens on the port once the server is gone.
    int port = server.Port();
    {
        // The first server is still running, so a second one is started to obtain a port and
        // destroyed at the end of the block, which frees that port.
        test::LocalHttpServer other(std::map<std::string, std::string>{});
        port = other.Port();
    }
    EXPECT_FALSE(TMapDownloader::Fetch("http://127.0.0.1:" + std::to_string(port) + "/a.zcm", missing, {}, {}, error));
    EXPECT_FALSE(error.empty());
}

// The first bytes of a map of version 4, then filler: the downloader checks
// only that the answer starts as a map.
std::string MapLike(size_t size)
{
    // The explicit length of 8 is needed because the text contains zero bytes and would otherwise
    // end after the 4. The version stands in bytes 4 to 7, lowest byte first. A size below 8 would
    // cut into this start.
    std::string body = std::string("\x20\x6d\x63\x7a\x04\x00\x00\x00", 8);
    body.resize(size, 'm');
    return body;
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    // The directory iterator gives entries in no fixed order, hence the sort. It throws when the
    // folder is missing, so callers create the folder beforehand.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Every answer that is not a whole map is refused with its reason, and the
// map cached before stays as it was, with no temporary beside it.
TEST_F(MapCacheTest, OnlyAWholeMapIsCommittedAndEveryOtherAnswerSaysWhy)
{
    using namespace std::chrono_literals;
    // One case: what the server sends, the limits the client applies, and a piece of text the
    // error must contain.
    struct Row {
        const char* name;
        test::HttpReply reply;
        TDownloadLimits limits;
        const char* reason;
    };
    auto reply = [](int status, std::string body) {
        test::HttpReply r;
        r.Status = status;
        r.Body = std::move(body);
        return r;
    };
    // Short limits keep the slow cases to about a second, with the total limit of 10 seconds far
    // enough away that the low-speed rule acts first.
    TDownloadLimits quick;
    quick.LowSpeedBytesPerSecond = 1024;
    quick.LowSpeedSeconds = 1;
    quick.TotalSeconds = 10;
    // With the low-speed rule off, the total time of one second is what ends a stalled transfer.
    TDownloadLimits noLowSpeed = quick;
    noLowSpeed.LowSpeedBytesPerSecond = 0;
    noLowSpeed.TotalSeconds = 1;
    TDownloadLimits small = quick;
    small.MaxBytes = 1000;

    std::vector<Row> rows;
    // Two bytes every 100 ms is about 20 bytes a second, far below the 1024 required; the whole
    // body would take some 200 seconds.
    test::HttpReply trickle = reply(200, MapLike(4000));
    trickle.PieceBytes = 2;
    trickle.Pause = 100ms;
    rows.push_back({"trickle", trickle, quick, "Operation too slow"});
    test::HttpReply stall = reply(200, MapLike(4000));
    stall.StallAfter = 100;
    rows.push_back({"stall", stall, noLowSpeed, "Operation timed out"});
    rows.push_back({"garbage", reply(200, std::string(3000, '\x17')), quick, "not a map"});
    test::HttpReply html = reply(200, "<!DOCTYPE html><html><body>Sign in to the hotel network</body></html>");
    html.ContentType = "text/html";
    // The content type and the body both mark this as a web page, and the reason says so instead
    // of the general "not a map".
    rows.push_back({"html", html, quick, "the server sent a web page, not a map"});
    // 204 belongs to the successful statuses, yet it brings no map and must be refused like an
    // error status.
    rows.push_back({"no content", reply(204, ""), quick, "HTTP status 204 No Content"});
    rows.push_back({"not found", reply(404, "gone"), quick, "HTTP status 404 Not Found"});
    rows.push_back({"empty", reply(200, ""), quick, "an empty answer"});
    std::string future = MapLike(100);
    // Byte 4 is the lowest byte of the version, so the start is still that of a map but the
    // version reads 9.
    future[4] = 9;
    rows.push_back({"version", reply(200, future), quick, "unsupported version 9"});
    test::HttpReply cut = reply(200, MapLike(3000));
    // 5000 bytes are announced and 3000 sent, which leaves the 2000 named in the expected reason.
    cut.DeclaredLength = 5000;
    rows.push_back({"truncated", cut, quick, "2000 bytes remaining"});
    rows.push_back({"oversize", reply(200, MapLike(5000)), small, "larger than the limit of 1000 bytes"});
    test::HttpReply unannounced = reply(200, MapLike(5000));
    // Without a declared length the size can't be known beforehand, so the limit has to act on the
    // bytes as they arrive.
    unannounced.SendLength = false;
    rows.push_back({"oversize unannounced", unannounced, small, "larger than the limit of 1000 bytes"});

    std::map<std::string, test::HttpReply> replies;
    // A space can't stand in the path of a request, so "not found" is served as "/not-found". The
    // same function builds the server's table and the request, which keeps the two in step.
    auto pathOf = [](const Row& row) {
        std::string path = "/" + std::string(row.name);
        std::replace(path.begin(), path.end(), ' ', '-');
        return path;
    };
    for (const Row& row : rows) replies[pathOf(row)] = row.reply;
    test::LocalHttpServer server(replies);
    std::filesystem::create_directories(m_root);
    const std::string target = (m_root / "city.zcm").string();
    // At 64 bytes it differs from every reply body above, so a replaced target would show in the
    // comparison.
    const std::string cached = MapLike(64);
    ASSERT_TRUE(WriteFileAtomically(target, std::vector<uint8_t>(cached.begin(), cached.end())));
    for (const Row& row : rows) {
        TDownloadRequest request;
        request.Url = server.Url(pathOf(row));
        request.Target = target;
        request.Limits = row.limits;
        std::string error;
        EXPECT_FALSE(TMapDownloader::Fetch(request, error)) << row.name;
        // The error may carry more text around the reason, so a part of it is enough.
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.name << ": " << error;
        auto bytes = ReadWholeFile(target);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), cached) << row.name;
        // Comparing the whole folder finds a leftover temporary file whatever its name is.
        EXPECT_EQ(FolderNames(m_root), std::vector<std::string>{"city.zcm"}) << row.name;
    }
}

// A server whose queue of connections is full never completes the
// handshake; the connect time-out ends the wait.
TEST_F(MapCacheTest, AConnectionThatNeverCompletesEndsAtTheConnectTimeOut)
{
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so the system picks a free one; getsockname then writes it into
    // the same address, which the fillers and the URL use.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;  // never accepted: they fill the queue
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hold the test
        // itself. The results are ignored, as these calls are expected to be still pending.
        int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    std::filesystem::create_directories(m_root);
    TDownloadRequest request;
    // The port is held in network byte order and must be converted before it is printed.
    request.Url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/city.zcm";
    request.Target = (m_root / "city.zcm").string();
    request.Limits.ConnectSeconds = 1;
    std::string error;
    EXPECT_FALSE(TMapDownloader::Fetch(request, error));
    // curl: "Failed to connect to 127.0.0.1 port … after 1001 ms: Timeout was reached"
    EXPECT_NE(error.find("Failed to connect"), std::string::npos) << error;
    EXPECT_NE(error.find("Timeout was reached"), std::string::npos) << error;
    EXPECT_TRUE(FolderNames(m_root).empty());
    // The fillers stay open until the fetch is over; closing them earlier could make room in the
    // queue.
    for (int filler : fillers) ::close(filler);
    ::close(listener);
}

TEST_F(MapCacheTest, TwoDownloadsOfOneMapAtOnceLeaveOneWholeMap)
{
    const std::vector<uint8_t> full = test::FullMapBytes();
    test::HttpReply slow;
    slow.Body.assign(full.begin(), full.end());
    // Twenty pieces or so with 10 ms between them stretch a download to about 200 ms, enough for
    // the two to overlap. The lower bound of 1 prevents a piece size of zero for a very small map.
    slow.PieceBytes = std::max<size_t>(1, full.size() / 20);
    slow.Pause = std::chrono::milliseconds(10);
    test::LocalHttpServer server(std::map<std::string, test::HttpReply>{{"/city.zcm", slow}});
    std::filesystem::create_directories(m_root);
    const std::string target = (m_root / "city.zcm").string();

    std::atomic<int> finished{0};
    // Each thread writes its own slot, and the slots are read after the joins, so they need no
    // lock.
    bool fetched[2] = {false, false};
    std::string errors[2];
    std::vector<std::thread> clients;
    for (int i = 0; i < 2; ++i)
        clients.emplace_back([&, i] {
            fetched[i] = TMapDownloader::Fetch(server.Url("/city.zcm"), target, {}, {}, errors[i]);
            // Counted after the result is stored; the loop below ends when both threads have got
            // this far.
            ++finished;
        });
    // Whenever the cache file is there it is the whole map.
    int looks = 0;
    while (finished < 2) {
        // No file yet is a normal answer while the first download is running; a partly written one
        // is not.
        if (auto bytes = ReadWholeFile(target)) {
            EXPECT_EQ(*bytes, full);
            ++looks;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::thread& client : clients) client.join();
    EXPECT_TRUE(fetched[0] && fetched[1]) << errors[0] << " / " << errors[1];
    EXPECT_EQ(*ReadWholeFile(target), full);
    EXPECT_EQ(FolderNames(m_root), std::vector<std::string>{"city.zcm"});
    // Both clients really went to the server; neither was satisfied by the other's file.
    EXPECT_EQ(server.Requests(), 2);
}

TEST_F(MapCacheTest, ACancelledDownloadStopsAtOnce)
{
    test::HttpReply stall;
    stall.Body = MapLike(4000);
    // The reply stops after 100 of 4000 bytes, so the fetch can't succeed before the cancellation
    // is noticed.
    stall.StallAfter = 100;
    test::LocalHttpServer server(std::map<std::string, test::HttpReply>{{"/city.zcm", stall}});
    std::filesystem::create_directories(m_root);
    std::atomic<bool> cancel{false};
    TDownloadRequest request;
    request.Url = server.Url("/city.zcm");
    request.Target = (m_root / "city.zcm").string();
    request.Cancel = &cancel;
    // The first progress report raises the flag, which places the cancellation in the middle of a
    // transfer. The request holds a pointer to the flag, so the flag must outlive the fetch.
    request.Progress = [&](int) { cancel = true; };
    std::string error;
    EXPECT_FALSE(TMapDownloader::Fetch(request, error));
    EXPECT_EQ(error, "cancelled");
    EXPECT_TRUE(FolderNames(m_root).empty());
}

TEST_F(MapCacheTest, NamesAreLoweredInTheCodePageAndStayUtf8)
{
    // "Ё" lies outside the continuous run of the other Cyrillic capitals, so lowering by one fixed
    // offset would miss it.
    struct Row { const char* url; const char* name; } rows[] = {
        {"http://host/Город.ZCM", "город.zcm"},
        {"http://host/ЁЛКИ-Палки.zcm", "ёлки-палки.zcm"},
        {"http://host/Straße-Ω.ZCM", "straße-Ω.zcm"},  // Ω is not in the code page: only Latin letters lowered
    };
    for (const auto& row : rows) EXPECT_EQ(TMapCache::FileNameFor(row.url).value_or("<none>"), row.name) << row.url;
}

TEST_F(MapCacheTest, ACachedFileCountsAsAMapOnlyWhenItStartsAsOne)
{
    std::filesystem::create_directories(m_root);
    // The short row has six bytes and ends inside the version field, so a start that merely begins
    // correctly is not enough.
    struct Row { const char* name; std::string bytes; bool map; } rows[] = {
        {"good.zcm", MapLike(100), true},
        {"html.zcm", "<html></html>", false},
        {"short.zcm", MapLike(100).substr(0, 6), false},
        {"empty.zcm", "", false},
    };
    for (const auto& row : rows) {
        std::string path = (m_root / row.name).string();
        WriteFileAtomically(path, std::vector<uint8_t>(row.bytes.begin(), row.bytes.end()));
        EXPECT_EQ(TMapCache::HoldsMap(path), row.map) << row.name;
    }
    // A directory exists but can't be read as a map, and the answer must be false.
    EXPECT_FALSE(TMapCache::HoldsMap(m_root.string()));
}

}  // namespace
}  // namespace kartolo
