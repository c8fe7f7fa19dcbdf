#pragma once
// The network clock: UTC ticks for the wire, and real time since start for the timers.
#include <cstdint>
#include <functional>

namespace LumBasic::Net {

class TimeHelper {
public:
    static constexpr int64_t MS2T = 10000;
    static constexpr int64_t S2T = 10000000;

    // (UTC ticks of 100 ns since 1970) / divisor; the default gives milliseconds.
    static int64_t ClientNow(int64_t divisor = MS2T);
    static int64_t Now(int64_t divisor = MS2T) { return ClientNow(divisor); }

    // Seconds of real time since the process started: the "now" of every session timer.
    static float RealtimeSinceStartup();
    // Replaces the clock that drives the session timers; an empty function restores the
    // real one.
    static void SetRealtimeSource(std::function<float()> source);
};

}  // namespace LumBasic::Net
