#pragma once
// The fallen ball: nothing left to decide (it has stopped driving).
#include "game/arena/ai/BallAIState.h"
#include "game/arena/ai/FSMState.h"

namespace Korvo::Rondafel {

class BallDeadState : public FSMState {
public:
    int GetStateID() const override { return BallAIState::DeadState; }
};

}  // namespace Korvo::Rondafel
