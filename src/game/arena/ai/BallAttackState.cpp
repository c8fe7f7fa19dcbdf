/*
 * Steers the attacking ball one path step per tick.
 */
#include "game/arena/ai/BallAttackState.h"

#include "game/arena/ai/BallAI.h"
#include "platform/core/Random.h"
#include "platform/nav/Seeker.h"

namespace Korvo::Rondafel {

void BallAttackState::OnExcuting(FSMCore& core, float /*heap*/) {
    BallAI* ai = core.userData;
    // Tossed before the step, since the step can end the path and lead to the next request.
    if (platform::FunnelModifier* funnel = ai->funnelModifier.get())
        funnel->set_enabled(platform::Random::Range(0, 2) == 0);
    ai->FollowPath();
}

}  // namespace Korvo::Rondafel
