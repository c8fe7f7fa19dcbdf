/*
 * Takes loopback connections on a thread of its own and holds them open unanswered. The thread
 * alone fills held_ while it runs; the destructor sets stop_ and joins before it reads that list
 * and closes the sockets, so no lock is needed.
 */
#include "support/SilentTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

SilentTcpServer::SilentTcpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the kernel pick a free one, which getsockname then
    // reports.
    socklen_t len = sizeof addr;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        throw std::runtime_error("no free loopback port");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
        while (!stop_) {
            // The 20 ms limit lets the loop see stop_ when nobody connects.
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int s = ::accept(listener_, nullptr, nullptr);
            if (s < 0) continue;
            held_.push_back(s);
            ++accepted_;
        }
    });
}

SilentTcpServer::~SilentTcpServer() {
    stop_ = true;
    thread_.join();
    for (int s : held_)
        ::close(s);
    ::close(listener_);
}

std::string SilentTcpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testsupport
