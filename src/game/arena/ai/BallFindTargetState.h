#pragma once
// Draws a seat at random and asks for a path to where that ball stands; attacks when the
// path arrives. Its own seat or a fallen ball sends it back to hanging out.
#include "game/arena/ai/BallAIState.h"
#include "game/arena/ai/FSMState.h"

namespace Korvo::Rondafel {

class BallFindTargetState : public FSMState {
public:
    int GetStateID() const override { return BallAIState::FindTargetState; }
    void OnEnter(FSMCore& core) override;
};

}  // namespace Korvo::Rondafel
