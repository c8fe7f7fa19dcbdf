#pragma once
// Drives the network layer the way the frame loop does: the main-thread queue, then the
// services' sends, until a condition holds or the (wall-clock) time-out passes.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "foundation/LogHelper.h"
#include "framework/net/OneThreadSynchronizationContext.h"
#include "framework/net/TimeHelper.h"
#include "platform/core/Log.h"

namespace testsupport {

// Every log key on, as the shell has it, so that the tests see what the stack logs.
inline const bool kLogKeysOn = (LogHelper::Init(), platform::Log::SetEchoInfo(false), true);

inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& frame,
                      std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
    auto& context = LumBasic::Net::OneThreadSynchronizationContext::Instance();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        context.Update();
        if (frame) frame();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        context.Wait(std::chrono::milliseconds(1));
    }
}

// The session timers read this clock while the test lives; advancing it never sleeps.
class VirtualClock {
public:
    VirtualClock() {
        LumBasic::Net::TimeHelper::SetRealtimeSource([this] { return now; });
    }
    ~VirtualClock() { LumBasic::Net::TimeHelper::SetRealtimeSource(nullptr); }
    void Advance(float seconds) { now += seconds; }
    float now = 100.0f;
};

// Collects every log line while the test lives.
class LogCapture {
public:
    LogCapture() {
        token = platform::Log::AddListener([this](const std::string& line, const std::string&,
                                                  platform::LogType) { lines.push_back(line); });
    }
    ~LogCapture() { platform::Log::RemoveListener(token); }
    bool Contains(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int token = 0;
};

}  // namespace testsupport
