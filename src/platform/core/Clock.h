#pragma once
// Local and UTC date-time of the device, through one replaceable source: the system clock,
// a date that stands until moved, or the virtual clock of a headless run.
#include <functional>

#include "platform/core/DateTime.h"

namespace platform {

class Clock {
public:
    static DateTime Now();
    static DateTime UtcNow();
    // Milliseconds since 1970-01-01 UTC.
    static int64_t UtcMillis();

    // Replaces the source of local time; UtcNow follows it by the UTC offset.
    static void SetSource(std::function<DateTime()> localNow);
    // A clock that stands at `local` until Advance moves it.
    static void SetFixed(DateTime local);
    static void Advance(TimeSpan span);
    // Back to the system clock.
    static void UseSystem();
    // Local minus UTC; the system's offset unless set.
    static TimeSpan UtcOffset();
    static void SetUtcOffset(TimeSpan offset);
    static DateTime SystemNow();
};

}  // namespace platform
