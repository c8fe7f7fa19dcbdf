#pragma once
// Keeps a few slow clients from holding every worker of the server: a connection that has
// not sent a whole request head within kHeadSeconds of its start (or of its last answer)
// is shut down, unless that head waits whole in its socket for a free worker. The server's own read
// time-out is per read, so a client sending one byte every few seconds would otherwise keep its
// worker for ever.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace devserver {

class SlowClientGuard {
public:
    static constexpr std::chrono::seconds kHeadSeconds{5};

    // Watches the connections to `port` of this process; installs the server's pre-routing
    // handler and logger to learn when a request head is complete and when it is answered.
    SlowClientGuard(httplib::Server& server, std::function<int()> port);
    ~SlowClientGuard();
    SlowClientGuard(const SlowClientGuard&) = delete;
    SlowClientGuard& operator=(const SlowClientGuard&) = delete;

private:
    struct Conn {
        std::chrono::steady_clock::time_point since;  // start, or the last answer
        bool busy = false;                            // a whole head came; being answered
    };
    void Watch();
    void Scan();

    std::function<int()> port_;
    std::mutex mutex_;
    std::map<int, Conn> byPeerPort_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace devserver
