#pragma once
// A TCP server on 127.0.0.1 and a free port that takes every connection and then neither
// reads nor answers, until it stops: a host that hangs.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class SilentTcpServer {
public:
    SilentTcpServer();
    ~SilentTcpServer();
    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    int accepted() const { return accepted_.load(); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testsupport
