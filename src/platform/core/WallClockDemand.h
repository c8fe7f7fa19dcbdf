#pragma once
// Work whose answer comes in wall-clock time (a socket exchange with a server) asks a
// headless run to keep pace with the wall clock while it lasts, so that a peer's answer
// arrives within the game time it would take on a device. Thread-safe.
#include <atomic>

namespace platform {

class WallClockDemand {
public:
    static void Acquire() { count_.fetch_add(1, std::memory_order_relaxed); }
    static void Release() { count_.fetch_sub(1, std::memory_order_relaxed); }
    static bool Active() { return count_.load(std::memory_order_relaxed) > 0; }

private:
    static inline std::atomic<int> count_{0};
};

}  // namespace platform
