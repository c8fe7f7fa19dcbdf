/*
 * Turns a computed path into joystick input for one ball. Each Update first forces the dead state
 * when the ball's data says it has fallen, then ticks the state machine, whose driving states call
 * FollowPath to advance the waypoint and write joystickDir. Running off the end of the path
 * switches state from inside set_pathSub, so a state can be left in the middle of its own tick.
 * InitAI must run first, as Update does nothing without the machine and the ball.
 */
#include "game/arena/ai/BallAI.h"

#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAIFSM.h"
#include "game/arena/ai/BallAttackState.h"
#include "game/arena/ai/BallDeadState.h"
#include "game/arena/ai/BallFindTargetState.h"
#include "game/arena/ai/BallHangOutState.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/Seeker.h"

namespace Korvo::Rondafel {

using platform::Vec3;

PLATFORM_COMPONENT(BallAI);

BallAI::BallAI() = default;
BallAI::~BallAI() = default;

void BallAI::InitAI() {
    seeker = gameObject()->AddComponent<platform::Seeker>();
    funnelModifier = gameObject()->AddComponent<platform::FunnelModifier>();
    funnelModifier->set_enabled(false);
    selfBallInput = GetComponent<BallInput>();
    fsmCore = std::make_unique<BallAIFSM>(this);
    fsmCore->RegisterState(std::make_unique<BallDeadState>());
    fsmCore->RegisterState(std::make_unique<BallAttackState>());
    fsmCore->RegisterState(std::make_unique<BallHangOutState>());
    fsmCore->RegisterState(std::make_unique<BallFindTargetState>());
    // Comes last: an unregistered identifier would be ignored, and entering hang-out already needs
    // the seeker and the ball to request a path.
    fsmCore->SwitchState(BallAIState::HangOutState);
}

void BallAI::set_pathSub(int value) {
    // With 5 waypoints, 4 is the last valid index; 5 resets to 0 and draws the next state.
    if (path && value >= static_cast<int>(path->vectorPath.size())) {
        _pathSub = 0;
        bool findTarget = platform::Random::Range(0, 2) == 0;
        fsmCore->SwitchState(findTarget ? BallAIState::FindTargetState : BallAIState::HangOutState);
        return;
    }
    _pathSub = value;
}

Vec3 BallAI::GetDirection() const {
    const BallInput* self = selfBallInput.get();
    if (!self || !path || _pathSub >= static_cast<int>(path->vectorPath.size())) return {};
    Vec3 w = path->vectorPath[_pathSub];
    Vec3 p = self->transform()->position();
    return Vec3{w.x - p.x, 0, w.z - p.z}.normalized();
}

void BallAI::SetJoystickDir() {
    if (BallInput* self = selfBallInput.get()) self->joystickDir = GetDirection();
}

void BallAI::FollowPath() {
    BallInput* self = selfBallInput.get();
    if (!self || !path) return;
    // A path that came back empty (no route) ends at once: the ball decides again rather
    // than reading a waypoint that is not there.
    if (_pathSub >= static_cast<int>(path->vectorPath.size())) {
        set_pathSub(_pathSub + 1);
        return;
    }
    Vec3 w = path->vectorPath[_pathSub];
    Vec3 p = self->transform()->position();
    // The ball takes the waypoint's height here, so only x and z count: 1.2 and 0.8 away is about
    // 1.44, which is reached.
    if (Vec3::Distance({p.x, w.y, p.z}, w) < kReachDistance) set_pathSub(_pathSub + 1);
    SetJoystickDir();
}

int BallAI::stateID() const {
    return fsmCore && fsmCore->curState ? fsmCore->curState->GetStateID() : -1;
}

BallGameManage* BallAI::manage() const {
    const BallInput* self = selfBallInput.get();
    return self && self->gameManage ? self->gameManage : FindBallGameManage();
}

void BallAI::Update() {
    BallInput* self = selfBallInput.get();
    if (!fsmCore || !self) return;
    // The identifier test avoids re-entering the dead state every frame, and brings back a fallen
    // ball that a late path switched to attacking.
    if (self->dataSystem && self->dataSystem->isDead && stateID() != BallAIState::DeadState)
        fsmCore->SwitchState(BallAIState::DeadState);
    fsmCore->Tick(0);
}

}  // namespace Korvo::Rondafel
