#pragma once
// The engine's transfers: every running WebRequest lives in one libcurl multi handle that
// the frame loop advances once per frame. No thread of ours is involved; libcurl only
// resolves host names on a helper thread of its own.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class WebRequest;

class WebRequests {
public:
    // Advances every transfer without waiting and marks the finished ones done.
    static void Poll();
    // For quit: lets the transfers still running finish, for at most `budget` of wall
    // clock, and returns as soon as none is left. Returns the number still running.
    static size_t Drain(std::chrono::milliseconds budget);
    static size_t InFlight();

private:
    friend class WebRequest;
    static void Start(const std::shared_ptr<WebRequest>& request);
    static void Abort(WebRequest& request);
    // Hands a request to libcurl; false when it failed at once.
    static bool Launch(const std::shared_ptr<WebRequest>& request);
    // Starts the next request waiting for `host`, or marks the host free.
    static void Next(const std::string& host);
    // Fails the waiting requests whose time-out has passed.
    static void ExpireWaiting();
};

}  // namespace platform
