#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for download tests: it answers GET
// requests from a table of paths, on a port the system picks, until it is
// destroyed.  Each answer can misbehave the way real servers do (trickle,
// stall, lie about its length), and clients are served at the same time.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kartolo::test {

struct HttpReply {
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/octet-stream";
    // The Content-Length sent; by default the body's size, none when false.
    std::optional<size_t> DeclaredLength;
    bool SendLength = true;
    // Sent in pieces of this many bytes with a pause after each (0: at once).
    size_t PieceBytes = 0;
    std::chrono::milliseconds Pause{0};
    // After this many body bytes the connection is held open, silent, until
    // the client leaves or the server stops.
    std::optional<size_t> StallAfter;
};

class LocalHttpServer {
public:
    // Path ("/maps/city.zcm") to body; any other path gets 404.
    explicit LocalHttpServer(std::map<std::string, std::string> files);
    explicit LocalHttpServer(std::map<std::string, HttpReply> replies);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    int Requests() const { return m_requests; }

private:
    void Start();
    void Serve();
    void Answer(int client);
    bool Send(int client, const char* data, size_t size);

    std::map<std::string, HttpReply> m_replies;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
    std::mutex m_clientsLock;
    std::vector<std::thread> m_clients;
};

}  // namespace kartolo::test
