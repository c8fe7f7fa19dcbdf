#pragma once
// Steers a ball by writing its joystickDir, the way a thumb on the joystick would: toward
// the nearest living ball, and back toward solid ground when the edge is close ahead.
// The opponent AI replaces this logic; the headless bot matches let it steer the player's
// ball too.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Korvo::Rondafel {

class BallInput;

class BallAutopilot : public platform::Component {
public:
    // Also steer the player's ball (the headless bot matches).
    static inline bool steerPlayer = false;

    platform::Ref<BallInput> selfBallInput;
    platform::Ref<BallInput> enemyBallInput;

    void InitAI(BallInput* ball);
    void Update() override;

private:
    void PickTarget();
    float retargetIn_ = 0;
    int probeIn_ = 0;
    bool groundAhead_ = true;
};

}  // namespace Korvo::Rondafel
