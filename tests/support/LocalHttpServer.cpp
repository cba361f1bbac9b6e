/*
 * Serves canned HTTP answers on the loopback interface, with one thread accepting connections and
 * one more thread for each client. Both constructors fill the reply table and then call Start,
 * which opens the listener and launches Serve; Serve hands each accepted socket to Answer, which
 * reads one request, looks up its path and writes the reply through Send. The table does not
 * change once the threads run, so they read it without a lock. Shutdown rests on the shared stop
 * flag, which the loops check between short waits.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

namespace kartolo::test {
namespace {

std::map<std::string, HttpReply> Plain(std::map<std::string, std::string> files)
{
    std::map<std::string, HttpReply> replies;
    // Indexing creates a default HttpReply, so a plain file is answered with status 200, a true
    // length and no pauses.
    for (auto& [path, body] : files) replies[path].Body = std::move(body);
    return replies;
}

const char* StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::map<std::string, std::string> files) : m_replies(Plain(std::move(files)))
{
    Start();
}

LocalHttpServer::LocalHttpServer(std::map<std::string, HttpReply> replies) : m_replies(std::move(replies))
{
    Start();
}

void LocalHttpServer::Start()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads the choice back into the
    // same structure. If any step fails, the port stays 0 and no thread starts.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // The order matters: once the accepting thread is joined, no client thread can be added, so
    // the list can be walked without the lock. The listener is closed last because Serve polls it
    // until it ends.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (std::thread& client : m_clients) client.join();
    if (m_listener >= 0) ::close(m_listener);
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LocalHttpServer::Serve()
{
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 50 ms limit bounds how long the destructor waits for this loop to see the stop flag.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard<std::mutex> lock(m_clientsLock);
        m_clients.emplace_back([this, client] {
            Answer(client);
            ::close(client);
        });
    }
}

bool LocalHttpServer::Send(int client, const char* data, size_t size)
{
    for (size_t sent = 0; sent < size;) {
        if (m_stop) return false;
        // The call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
        // that has hung up into an error return instead of a SIGPIPE that would end the test
        // process.
        ssize_t put = ::send(client, data + sent, size - sent, MSG_NOSIGNAL);
        if (put <= 0) return false;
        sent += size_t(put);
    }
    return true;
}

void LocalHttpServer::Answer(int client)
{
    std::string request;
    char buffer[4096];
    // The headers may arrive in several reads, so reading goes on to the blank line or 64 KB. A
    // client that is silent for two seconds or leaves early gets no answer and is not counted.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0) return;
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, size_t(got));
    }
    ++m_requests;
    std::istringstream line(request);
    std::string method, path;
    line >> method >> path;
    auto found = m_replies.find(path);
    HttpReply notFound;
    notFound.Status = 404;
    notFound.Body = "not found";
    notFound.ContentType = "text/plain";
    const HttpReply& reply = found == m_replies.end() ? notFound : found->second;

    std::string head = "HTTP/1.0 " + std::to_string(reply.Status) + " " + StatusText(reply.Status) + "\r\n";
    head += "Content-Type: " + reply.ContentType + "\r\n";
    if (reply.SendLength)
        head += "Content-Length: " + std::to_string(reply.DeclaredLength.value_or(reply.Body.size())) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!Send(client, head.data(), head.size())) return;

    // With a 10-byte body, StallAfter 6 and PieceBytes 4, end is 6 and the pieces are 4 and 2
    // bytes. For an empty body both end and piece are 0, but the loop does not run.
    const size_t end = std::min(reply.Body.size(), reply.StallAfter.value_or(reply.Body.size()));
    const size_t piece = reply.PieceBytes ? reply.PieceBytes : end;
    for (size_t at = 0; at < end; at += piece) {
        if (!Send(client, reply.Body.data() + at, std::min(piece, end - at))) return;
        if (reply.Pause.count() > 0) std::this_thread::sleep_for(reply.Pause);
    }
    if (!reply.StallAfter) return;
    // Silent until the client gives up or the test ends.
    while (!m_stop) {
        pollfd closed{client, POLLIN, 0};
        // Bytes the client still sends are read and dropped; only a closed or failed connection
        // ends the wait early.
        if (::poll(&closed, 1, 50) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) return;
    }
}

}  // namespace kartolo::test
