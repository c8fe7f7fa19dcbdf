#pragma once
// An HTTP server on 127.0.0.1 and a free port, run on a thread of the test for the
// test's life. Handlers are registered on `server` before Start().
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    void Start();
    void Stop();
    int port() const { return port_; }
    std::string Url(const std::string& path) const;

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};

// Polls the engine's transfers until `done` holds or `limit` of wall clock passes.
bool PollWebUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace testsupport
