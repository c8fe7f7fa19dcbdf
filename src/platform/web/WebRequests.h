#pragma once
// The engine's transfers. They run side by side in one libcurl multi handle on the web
// thread, so the frame loop never reads a socket; each frame's Poll only collects what
// ended. A host takes at most kMaxPerHost transfers at a time; later ones wait for a free
// connection, and a request's time-out starts when it leaves for its host. The first
// transfer that goes out loads libcurl and starts the web thread; a request that cannot go
// out (libcurl missing) ends at the next poll as a connection error that says why.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/WebRequest.h"

namespace platform {

// How a transfer ended, as a replay keeps it.
struct WebAnswer {
    uint64_t request = 0;  // the run's how-manieth request started
    WebRequest::Result result = WebRequest::Result::InProgress;
    std::string error;
    long status = 0;
    std::string url;  // the final address
    bool tooLarge = false;
    std::vector<uint8_t> body;
};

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

    // How a replay stands in for the network (the replay sets it; unset, requests go out).
    struct ReplayHook {
        // Set while a replay plays: nothing is sent, and each request waits for the answer
        // with its number among those of the frame that plays now.
        std::function<std::vector<WebAnswer>()> frameAnswers;
        // Set while a run is recorded: hears every answer the network gives, in order.
        std::function<void(const WebAnswer&)> answered;
    };
    static void SetReplayHook(ReplayHook hook);

private:
    friend class WebRequest;
    static void Start(const std::shared_ptr<WebRequest>& request);
    static void Abort(WebRequest& request);
};

}  // namespace platform
