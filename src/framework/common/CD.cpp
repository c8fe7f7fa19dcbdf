/*
 * Computes a cooldown from its start time on each query; 4 seconds into a 10 second one, LeftTime
 * is 6 and Percent 0.6.
 */
#include "framework/common/CD.h"

#include "platform/core/Time.h"

namespace LumBasic::Common {

float CD::LeftTime() const {
    return time - (platform::Time::realtimeSinceStartup() - startTime);
}

float CD::Percent() const {
    return time == 0 ? 0.0f : LeftTime() / time;
}

void CD::SetDate(float length, float /*cur*/) {
    time = length;
    startTime = platform::Time::realtimeSinceStartup();
    isOver = false;
}

void CD::Update() {
    if (isOver) return;
    if (time <= platform::Time::realtimeSinceStartup() - startTime) {
        // Set before the callback, so a handler calling SetDate leaves the cooldown running.
        isOver = true;
        if (OnCDOver) OnCDOver();
    }
}

}  // namespace LumBasic::Common
