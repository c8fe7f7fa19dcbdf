/*
 * Requests a path to a drawn spawn point on entry and drives it once it has arrived. The ready
 * flag links the two: the callback sets it and leaving clears it, so the previous path is not
 * followed during the wait.
 */
#include "game/arena/ai/BallHangOutState.h"

#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAI.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/Seeker.h"

namespace Korvo::Rondafel {

void BallHangOutState::OnEnter(FSMCore& core) {
    BallAI* ai = core.userData;
    BallInput* self = ai->selfBallInput.get();
    // Drawn before the checks, so the random sequence advances even when no path is requested.
    int i = platform::Random::Range(0, 10);
    if (!self || !ai->seeker) return;
    BallGameManage* manage = ai->manage();
    BallGameScene* scene = manage ? manage->gameScene() : nullptr;
    platform::Vec3 position = self->transform()->position();
    platform::Vec3 spawn = scene ? scene->GetBornPos(i) : position;
    platform::Ref<BallAI> owner = ai;
    ai->seeker->StartPath(position, spawn, [this, owner](const platform::Path& path) {
        BallAI* a = owner.get();
        // The owner's machine holds this state, so the test covers the captured this as well.
        if (!a) return;
        a->set_pathSub(0);
        a->path = path;
        isReadyHangOutPath = true;
    });
}

void BallHangOutState::OnExcuting(FSMCore& core, float /*heap*/) {
    if (isReadyHangOutPath) core.userData->FollowPath();
}

void BallHangOutState::OnExit(FSMCore& /*core*/) {
    isReadyHangOutPath = false;
}

}  // namespace Korvo::Rondafel
