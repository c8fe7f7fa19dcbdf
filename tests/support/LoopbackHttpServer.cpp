/*
 * Runs an HTTP server on its own thread and gives tests a way to drive the engine's transfers
 * against it. The calling thread polls while the handlers run on the server's side, so state they
 * share with the test needs its own protection.
 */
#include "support/LoopbackHttpServer.h"

#include <stdexcept>

#include "platform/web/WebRequests.h"

namespace testsupport {

LoopbackHttpServer::LoopbackHttpServer() {
    server.set_tcp_nodelay(true);
    // One request per connection: a kept-alive connection would hold Stop() for seconds.
    server.set_keep_alive_max_count(1);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

void LoopbackHttpServer::Start() {
    // Binding before the thread starts means the port is known, and a failure throws here on the
    // caller's thread.
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free loopback port");
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackHttpServer::Stop() {
    // Covers a server never started or already stopped.
    if (!thread_.joinable()) return;
    server.stop();
    thread_.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool PollWebUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Tests the condition before polling, so one that already holds returns at once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::WebRequests::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
