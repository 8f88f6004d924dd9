// A real HTTP/1.1 server on 127.0.0.1 and a free port, for tests of the game's outside-service clients.
#pragma once
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Answers HTTP requests on a loopback port, one connection at a time, from a single background
// thread. The constructor binds and listens before it starts that thread, so a client can connect
// as soon as the object exists. Serve accepts a connection, and Handle reads one request, records
// it, asks the handler for a reply and sends it. The mutex guards the handler and the recorded
// requests, which the test and the server thread share, while the atomic stop flag ends both the
// accept loop and a delayed reply.
class LocalHttpServer {
public:
    struct Request {
        std::string method, path, body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // "Name: value"
        int delayMs = 0;                   // wait before answering (a slow or hanging server)
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname then overwrites the address with
        // the one it chose.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        // The flag must be set before the join, or Serve would never return. The listening socket
        // is closed last because the thread polls it until it ends.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> l(m_);
        return requests_;
    }
    void SetHandler(Handler h) {
        std::lock_guard<std::mutex> l(m_);
        handler_ = std::move(h);
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout bounds how long an idle server takes to notice the stop flag.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            Handle(c);
            ::close(c);
        }
    }
    void Handle(int c) {
        std::string in;
        char buf[4096];
        size_t headerEnd = std::string::npos, need = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
                auto cl = in.find("Content-Length:");
                if (cl == std::string::npos) cl = in.find("content-length:");
                // The header name and its colon take 15 characters, so the number starts at cl +
                // 15; stoul skips the space. A match beyond the headers is body text and counts as
                // no length.
                need = cl != std::string::npos && cl < headerEnd ? std::stoul(in.substr(cl + 15)) : 0;
            }
            if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + need) break;
        }
        if (headerEnd == std::string::npos) return;
        Request r;
        auto sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
        r.method = in.substr(0, sp1);
        r.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
        r.body = in.substr(headerEnd + 4);
        Handler h;
        {
            std::lock_guard<std::mutex> l(m_);
            requests_.push_back(r);
            // The handler is copied under the lock but called outside it, so it may be slow or
            // call SetHandler without a deadlock.
            h = handler_;
        }
        Reply reply = h(r);
        // Short slices let the destructor cut a long delay off; a delay of 25 ms becomes three
        // slices, 30 ms.
        for (int waited = 0; waited < reply.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stop_) return;
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                          std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
        for (auto& hd : reply.headers) out += hd + "\r\n";
        out += "\r\n" + reply.body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::vector<Request> requests_;
    std::thread thread_;
};
