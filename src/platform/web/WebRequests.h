#pragma once
// The engine's transfers. They run side by side in one libcurl multi handle on the web
// thread, so the frame loop never reads a socket; each frame's Poll only collects what
// ended. A host takes at most kMaxPerHost transfers at a time; later ones wait for a free
// connection, and a request's time-out starts when it leaves for its host.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class WebRequest;

class WebRequests {
public:
    // Connections one host gets at a time: enough that a burst of records never waits
    // behind a slow answer in the usual case, few enough not to flood a server.
    static constexpr int kMaxPerHost = 16;

    // Marks the transfers that ended since the last poll done. Never waits.
    static void Poll();
    // For quit: lets the transfers still running or waiting finish, for at most `budget`
    // of wall clock, and returns as soon as none is left. Returns the number still going.
    static size_t Drain(std::chrono::milliseconds budget);
    // Started and not yet seen done by a poll.
    static size_t InFlight();

    // The host name of a URL, lower-case; empty when it does not parse.
    static std::string HostOf(const std::string& url);

private:
    friend class WebRequest;
    static void Start(const std::shared_ptr<WebRequest>& request);
    static void Abort(WebRequest& request);
};

}  // namespace platform
