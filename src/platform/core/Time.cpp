/*
 * Advances the frame clocks from one measured step.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace platform {

void Time::BeginFrame(float unscaledDt, double realtime) {
    unscaledDt = std::max(0.0f, unscaledDt);
    s.unscaledDeltaTime = unscaledDt;
    // The cap comes before the scale: a 1 s stall at scale 2 advances 2/3 s.
    s.deltaTime = std::min(unscaledDt, s.maximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += unscaledDt;
    s.realtime = realtime;
    ++s.frameCount;
}

void Time::Reset() {
    s = TimeState{};
}

}  // namespace platform
