/*
 * Keeps the states by identifier and passes enter, tick and exit to the current one.
 */
#include "game/arena/ai/FSMCore.h"

namespace Korvo::Rondafel {

void FSMCore::RegisterState(std::unique_ptr<FSMState> state) {
    if (!state) return;
    int id = state->GetStateID();
    states.try_emplace(id, std::move(state));
}

void FSMCore::SwitchState(int stateID) {
    auto it = states.find(stateID);
    if (it != states.end()) SwitchState(it->second.get());
}

void FSMCore::SwitchState(FSMState* state) {
    if (curState) curState->OnExit(*this);
    // Set before OnEnter, which may itself switch: the nested call must leave this state, not the
    // previous one.
    curState = state;
    if (state) state->OnEnter(*this);
}

void FSMCore::Tick(float heap) {
    if (curState) curState->OnExcuting(*this, heap);
}

}  // namespace Korvo::Rondafel
