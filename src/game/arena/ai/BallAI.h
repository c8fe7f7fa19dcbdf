#pragma once
// An opponent's steering: writes its ball's joystickDir the way a thumb on the joystick
// would, from a small state machine that roams between spawn points, picks a random ball
// now and then and drives along a computed path to where that ball stood. The headless
// bot matches switch the same logic on for the player's seat.
#include <memory>
#include <optional>

#include "game/arena/ai/FSMCore.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/nav/Path.h"

namespace platform {
class FunnelModifier;
class Seeker;
}  // namespace platform

namespace Korvo::Rondafel {

class BallGameManage;
class BallInput;

class BallAI : public platform::Component {
public:
    // A waypoint counts as reached within this horizontal distance.
    static constexpr float kReachDistance = 1.5f;

    BallAI();
    ~BallAI() override;

    std::optional<platform::Path> path;
    platform::Ref<platform::Seeker> seeker;
    platform::Ref<BallInput> selfBallInput;
    platform::Ref<BallInput> enemyBallInput;
    platform::Ref<platform::FunnelModifier> funnelModifier;
    std::unique_ptr<FSMCore> fsmCore;

    // Right after the component is added at spawn: the seeker and the (disabled) funnel
    // on the ball, the state machine with its states, hanging out first.
    void InitAI();

    int pathSub() const { return _pathSub; }
    // Past the last waypoint of the path: back to 0, and the ball decides again (finding
    // a target or hanging out, evenly).
    void set_pathSub(int value);

    void SetJoystickDir();
    // Horizontal unit vector from the ball to the waypoint being approached; zero when
    // there is none.
    platform::Vec3 GetDirection() const;
    // The attack and hang-out states' step: the next waypoint once this one is reached,
    // then the steering toward it.
    void FollowPath();

    // The current state's identifier, -1 before InitAI.
    int stateID() const;
    BallGameManage* manage() const;

    void Update() override;

private:
    int _pathSub = 0;
};

}  // namespace Korvo::Rondafel
