#include "SlowClientGuard.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string_view>

namespace devserver {

SlowClientGuard::SlowClientGuard(httplib::Server& server, std::function<int()> port)
    : port_(std::move(port)) {
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(mutex_);
        byPeerPort_[req.remote_port].busy = true;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
        std::lock_guard lock(mutex_);
        byPeerPort_[req.remote_port] = {std::chrono::steady_clock::now(), false};
    });
    thread_ = std::thread([this] { Watch(); });
}

SlowClientGuard::~SlowClientGuard() {
    stop_ = true;
    thread_.join();
}

void SlowClientGuard::Watch() {
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Scan();
    }
}

// The server's accepted sockets are this process's TCP sockets whose local port is the
// server's and that have a peer. A descriptor closed and reused between the look and the
// shutdown could be cut by mistake; for a development server that race is acceptable.
void SlowClientGuard::Scan() {
    const int port = port_();
    if (port <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    std::set<int> live;
    std::lock_guard lock(mutex_);
    while (dirent* e = readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (fd <= 2 || fd == dirfd(dir)) continue;
        sockaddr_in local{}, peer{};
        socklen_t n = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != port)
            continue;
        n = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &n) != 0) continue;
        const int peerPort = ntohs(peer.sin_port);
        live.insert(peerPort);
        auto [it, fresh] = byPeerPort_.try_emplace(peerPort, Conn{now, false});
        if (fresh || it->second.busy || now - it->second.since < kHeadSeconds) continue;
        // A whole head still waiting in the socket belongs to a client queued for a free
        // worker, not to a slow one.
        char head[8192];
        const ssize_t peeked = ::recv(fd, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
        if (peeked > 0 && std::string_view(head, static_cast<size_t>(peeked)).find("\r\n\r\n") !=
                              std::string_view::npos)
            continue;
        ::shutdown(fd, SHUT_RDWR);
        byPeerPort_.erase(it);
        std::cerr << "devserver: closed a connection from port " << peerPort
                  << " that sent no whole request in " << kHeadSeconds.count() << " s" << std::endl;
    }
    closedir(dir);
    std::erase_if(byPeerPort_, [&](const auto& kv) { return !live.contains(kv.first); });
}

}  // namespace devserver
