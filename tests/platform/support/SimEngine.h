#pragma once
// A live engine for service tests: frames advance by a fixed step from a clean clock.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform::test {

struct SimEngine {
    SimEngine() { Time::Reset(); }
    ~SimEngine() { Time::Reset(); }
    void Frame(float dt = 0.02f) {
        realtime += dt;
        Time::BeginFrame(dt, realtime);
        engine.RunFrame();
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // Runs frames until `seconds` of game time passed.
    void Run(float seconds, float dt = 0.02f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    Engine engine;
    double realtime = 0;
};

}  // namespace platform::test
