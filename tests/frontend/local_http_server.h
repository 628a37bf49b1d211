// A small HTTP/1.1 server on 127.0.0.1 for tests: one thread, a reply per path, and a path that
// never answers. Nothing leaves the machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testhttp {

// Replies are stored by path with Set, and a single worker thread takes connections one at a time:
// it reads the request up to the blank line, records its first line, sends the stored reply and
// closes. Unknown paths get a 404. The replies and the request log are shared between the test's
// thread and the worker under one mutex. The port is picked when the server is constructed, so
// addresses have to come from Url.
struct Reply {
    int status = 200;
    std::string body;
    std::string location;  // a Location header when set (redirects)
    bool hang = false;     // read the request, then say nothing until the server stops
    std::string contentType = "application/json";
    bool ranges = false;  // answers "Range: bytes=N-" with the rest of the body, as file hosts do
};

// These helpers fill Reply by position, so its fields must keep their order; those left out at the
// end keep their defaults.
inline Reply Body(std::string body, int status = 200) { return {status, std::move(body), {}, false}; }
inline Reply Redirect(std::string location) { return {302, {}, std::move(location), false}; }
inline Reply Silent() { return {200, {}, {}, true}; }
inline Reply File(std::string body, std::string contentType, bool ranges = false) {
    return {200, std::move(body), {}, false, std::move(contentType), ranges};
}

class LocalHttpServer {
public:
    LocalHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so test programs running at once do not
        // collide; getsockname then tells which one it was.
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, once the socket listens and port_ is known, because Run uses the listener
        // at once. A client may connect as soon as the constructor returns.
        thread_ = std::thread([this] { Run(); });
    }
    ~LocalHttpServer() {
        stopping_ = true;
        // Joining comes before any close: the worker may still be using the listener or adding to
        // hung_, which has no lock of its own.
        thread_.join();
        for (int fd : hung_) close(fd);
        close(listener_);
    }
    // The worker holds this object's address and the object owns open sockets, so a copy would
    // share both.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // May be called while the server runs; a second call for a path replaces its reply. The path
    // is given without a query, as Serve cuts that off before the lookup.
    void Set(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> guard(mutex_);
        replies_[path] = std::move(reply);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Request lines ("GET /feed?pkg=p&plt=1"), in arrival order.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return requests_;
    }

private:
    void Run() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms timeout is what lets the loop see stopping_ when no client connects.
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd >= 0) Serve(fd);
        }
    }
    void Serve(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            // A client silent for a second ends the reading, so it cannot hold up the only worker
            // for good.
            if (poll(&p, 1, 1000) <= 0) break;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // "GET /feed?pkg=p&plt=1 HTTP/1.1" is logged without its version; dropping the four
        // characters of "GET " and everything from the question mark leaves "/feed" to look up.
        const std::string line = request.substr(0, request.find(" HTTP/"));
        std::string path = line.size() > 4 ? line.substr(4) : "";
        path = path.substr(0, path.find('?'));
        Reply reply;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            requests_.push_back(line);
            const auto found = replies_.find(path);
            if (found == replies_.end()) reply = Body("not here", 404);
            else reply = found->second;
        }
        if (reply.hang) {
            // Keeping the socket open means the client sees neither data nor an end, while the
            // worker is free for the next connection.
            hung_.push_back(fd);  // closed when the server stops
            return;
        }
        std::string extra;
        if (reply.ranges) {
            extra = "Accept-Ranges: bytes\r\n";
            const size_t at = request.find("\r\nRange: bytes=");
            if (at != std::string::npos) {
                const size_t from = std::stoul(request.substr(at + 16));
                const size_t size = reply.body.size();
                if (from < size) {
                    extra += "Content-Range: bytes " + std::to_string(from) + "-" +
                             std::to_string(size - 1) + "/" + std::to_string(size) + "\r\n";
                    reply.status = 206;
                    reply.body = reply.body.substr(from);
                }
            }
        }
        // The reason phrase is a filler, as clients go by the number.
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n" + extra;
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Content-Type: " + reply.contentType + "\r\nConnection: close\r\n";
        if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
        const std::string all = head + "\r\n" + reply.body;
        size_t sent = 0;
        while (sent < all.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error return rather than a SIGPIPE that would end the test
            // program.
            const ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    // Mutable so that the const Requests can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::vector<int> hung_;
    std::thread thread_;
};

}  // namespace testhttp
