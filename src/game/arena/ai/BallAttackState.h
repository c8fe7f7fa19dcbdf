#pragma once
// Drives along the path to where the target stood when the path was asked for (the target
// is not followed as it moves), then decides again. Each tick tosses whether the next
// path is straightened.
#include "game/arena/ai/BallAIState.h"
#include "game/arena/ai/FSMState.h"

namespace Korvo::Rondafel {

class BallAttackState : public FSMState {
public:
    int GetStateID() const override { return BallAIState::AttackState; }
    void OnExcuting(FSMCore& core, float heap) override;
};

}  // namespace Korvo::Rondafel
