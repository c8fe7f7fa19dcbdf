#pragma once
// Roams: drives along a path to a randomly drawn spawn point, then decides again.
#include "game/arena/ai/BallAIState.h"
#include "game/arena/ai/FSMState.h"

namespace Korvo::Rondafel {

class BallHangOutState : public FSMState {
public:
    int GetStateID() const override { return BallAIState::HangOutState; }
    void OnEnter(FSMCore& core) override;
    void OnExcuting(FSMCore& core, float heap) override;
    void OnExit(FSMCore& core) override;

private:
    bool isReadyHangOutPath = false;
};

}  // namespace Korvo::Rondafel
