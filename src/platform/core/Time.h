#pragma once
// Frame time of the running application. The backend advances it once per frame; headless
// runs advance it by a fixed step so that a seeded run is the same whatever the machine.
namespace platform {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Inside a fixed step it is the step, which already is scaled game time.
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float time() { return static_cast<float>(s.time); }
    static double timeAsDouble() { return s.time; }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s.realtime); }
    static double realtimeSinceStartupAsDouble() { return s.realtime; }
    static float timeScale() { return s.timeScale; }
    static void set_timeScale(float v) { s.timeScale = v < 0 ? 0 : v; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void set_fixedDeltaTime(float v) { s.fixedDeltaTime = v; }
    static float fixedTime() { return static_cast<float>(s.fixedTime); }
    static int frameCount() { return s.frameCount; }
    static bool inFixedTimeStep() { return s.inFixedStep; }
    // Largest scaled step a single frame may advance (a stalled frame does not explode
    // the physics).
    static float maximumDeltaTime() { return s.maximumDeltaTime; }

    // Backend use: start a frame that lasted `unscaledDt` seconds of real time; `realtime`
    // is the clock of the run (virtual when headless).
    static void BeginFrame(float unscaledDt, double realtime);
    static void Reset();
    // Engine use: the fixed-step loop.
    static void EnterFixedStep() { s.inFixedStep = true; }
    static void LeaveFixedStep() { s.inFixedStep = false; }
    static void AdvanceFixedTime() { s.fixedTime += s.fixedDeltaTime; }

private:
    static inline TimeState s;
};

}  // namespace platform
