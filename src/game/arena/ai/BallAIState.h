#pragma once
// The opponent's state identifiers, as the state machine registers and switches them.

namespace Korvo::Rondafel {

enum BallAIState : int {
    DeadState = 0,
    AttackState = 1,
    HangOutState = 2,
    FindTargetState = 3,
    GoBallisticState = 4,  // reserved: no state carries it
};

}  // namespace Korvo::Rondafel
