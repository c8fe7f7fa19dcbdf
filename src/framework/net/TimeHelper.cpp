/*
 * Reads the system clock for ticks and a steady clock, or a replacement set by the caller, for the
 * timers, so a change of the system time does not disturb them.
 */
#include "framework/net/TimeHelper.h"

#include <chrono>

namespace LumBasic::Net {

namespace {

const auto g_start = std::chrono::steady_clock::now();
std::function<float()> g_realtimeSource;

}  // namespace

int64_t TimeHelper::ClientNow(int64_t divisor) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, S2T>>;
    // Ticks are whole numbers, and so is the division: 1.5 s are 15000000 ticks, which MS2T turns
    // into 1500.
    const auto ticks =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return ticks.count() / divisor;
}

float TimeHelper::RealtimeSinceStartup() {
    if (g_realtimeSource) return g_realtimeSource();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - g_start).count();
}

void TimeHelper::SetRealtimeSource(std::function<float()> source) {
    g_realtimeSource = std::move(source);
}

}  // namespace LumBasic::Net
