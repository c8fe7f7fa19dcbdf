#pragma once
// An opponent's state machine.
#include "game/arena/ai/FSMCore.h"

namespace Korvo::Rondafel {

class BallAIFSM : public FSMCore {
public:
    explicit BallAIFSM(BallAI* owner) : FSMCore(owner) {}
};

}  // namespace Korvo::Rondafel
