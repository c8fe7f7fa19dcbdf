/*
 * Answers date and time queries from one mutex-guarded state. Now picks the fixed time first, then
 * the installed source, then the system clock; UTC is derived from that local time by subtracting
 * the offset.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

struct ClockState {
    std::mutex mutex;
    std::function<DateTime()> source;
    bool offsetSet = false;
    TimeSpan offset;
    bool fixed = false;
    DateTime fixedNow;
};

ClockState& State() {
    // Built on first use, so static initialisers elsewhere can already ask for the time.
    static ClockState s;
    return s;
}

TimeSpan SystemOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

}  // namespace

DateTime Clock::SystemNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    double secs = std::chrono::duration<double>(now).count();
    return DateTime::FromUnixSeconds(secs) + SystemOffset();
}

DateTime Clock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fixed) return s.fixedNow;
    // Runs with the mutex held, so a source must not call back into Now, UtcOffset or the setters;
    // SystemNow takes no lock and may be used.
    if (s.source) return s.source();
    return SystemNow();
}

TimeSpan Clock::UtcOffset() {
    ClockState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.offsetSet) return s.offset;
    }
    return SystemOffset();
}

DateTime Clock::UtcNow() {
    // The two calls lock one after the other, since the mutex is not recursive. Local 14:00 with
    // an offset of +2 hours gives 12:00.
    return Now() - UtcOffset();
}

int64_t Clock::UtcMillis() {
    return static_cast<int64_t>(UtcNow().ToUnixSeconds() * 1000.0);
}

void Clock::SetSource(std::function<DateTime()> localNow) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // Now looks at the fixed time first, so it would hide the new source if left on.
    s.fixed = false;
    s.source = std::move(localNow);
}

void Clock::SetFixed(DateTime local) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.fixedNow = local;
}

void Clock::Advance(TimeSpan span) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // Without a fixed time this does nothing.
    if (s.fixed) s.fixedNow = s.fixedNow + span;
}

void Clock::UseSystem() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
    s.source = nullptr;
    // Drops a set offset too, which SetSource and SetFixed leave in place.
    s.offsetSet = false;
}

void Clock::SetUtcOffset(TimeSpan offset) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.offsetSet = true;
    s.offset = offset;
}

}  // namespace platform
