/*
 * Picks an opponent once, on entry, then waits with no work per tick until the path callback
 * switches the machine to attacking. An unusable pick switches to hanging out from inside OnEnter.
 */
#include "game/arena/ai/BallFindTargetState.h"

#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAI.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/Seeker.h"

namespace Korvo::Rondafel {

void BallFindTargetState::OnEnter(FSMCore& core) {
    BallAI* ai = core.userData;
    BallInput* self = ai->selfBallInput.get();
    BallGameManage* manage = ai->manage();
    BallInput* target = nullptr;
    if (manage) {
        // The draw serves as a seat key: with 8 balls it is 0 to 7. A key without an entry leaves
        // the target null, which ends in hanging out.
        int k = platform::Random::Range(0, static_cast<int>(manage->ballInputDict.size()));
        auto it = manage->ballInputDict.find(k);
        if (it != manage->ballInputDict.end()) target = it->second.get();
    }
    ai->enemyBallInput = target;
    // A seat whose ball has gone with its arena counts as fallen.
    if (!self || !target || target == self || !target->dataSystem || target->dataSystem->isDead ||
        !ai->seeker) {
        ai->enemyBallInput = nullptr;
        core.SwitchState(BallAIState::HangOutState);
        return;
    }
    // The callback holds a reference it can test, because the component may be gone when the path
    // arrives.
    platform::Ref<BallAI> owner = ai;
    ai->seeker->StartPath(self->transform()->position(), target->transform()->position(),
                          [owner](const platform::Path& path) {
                              BallAI* a = owner.get();
                              if (!a || !a->fsmCore) return;
                              a->set_pathSub(0);
                              a->path = path;
                              a->fsmCore->SwitchState(BallAIState::AttackState);
                          });
}

}  // namespace Korvo::Rondafel
