#pragma once
// A live engine for service benchmarks: frames of a fixed step from a clean clock.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform::bench {

struct BenchEngine {
    BenchEngine() { Time::Reset(); }
    ~BenchEngine() { Time::Reset(); }
    void Frame(float dt = 0.02f) {
        realtime += dt;
        Time::BeginFrame(dt, realtime);
        engine.RunFrame();
    }
    Engine engine;
    double realtime = 0;
};

}  // namespace platform::bench
