#pragma once
// The real time since start-up (seconds) that web callers measure their deadlines in.
// Tests replace the source to move time without sleeping.
#include <functional>

namespace platform {

class WebClock {
public:
    static float Now();
    // An empty function restores the process clock.
    static void SetSource(std::function<float()> source);
};

}  // namespace platform
