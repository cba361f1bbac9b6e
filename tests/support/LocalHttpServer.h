#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for download tests: it answers GET
// requests from a table of paths, on a port the system picks, until it is
// destroyed.

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace kartolo::test {

class LocalHttpServer {
public:
    // Path ("/maps/city.zcm") to body; any other path gets 404.
    explicit LocalHttpServer(std::map<std::string, std::string> files);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    int Requests() const { return m_requests; }

private:
    void Serve();
    void Answer(int client);

    std::map<std::string, std::string> m_files;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

}  // namespace kartolo::test
