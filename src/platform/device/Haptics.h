#pragma once
// Haptic pulses. The desktop has no phone motor: every pulse is counted, and when the
// window backend has a gamepad it rumbles that briefly.
#include <functional>

namespace platform {

class Haptics {
public:
    enum class Pulse { LightImpact = 0, Selection = 1 };

    static void Init();
    static void Release();
    static bool isInitialized();

    static void LightImpact() { Play(Pulse::LightImpact); }
    static void Selection() { Play(Pulse::Selection); }
    static void Play(Pulse pulse);

    static int count(Pulse pulse);
    static int totalCount();
    static void ResetCounts();

    // The backend's rumble (strength 0..1, milliseconds); empty without a gamepad.
    using Rumble = std::function<void(float strength, int milliseconds)>;
    static void SetRumble(Rumble rumble);
};

}  // namespace platform
