#pragma once
// The arena game's state machine: states by identifier, the current one ticked on demand.
// Apart from the framework's general state machines; an opponent's BallAI owns one.
#include <map>
#include <memory>

#include "game/arena/ai/FSMState.h"

namespace Korvo::Rondafel {

class BallAI;

class FSMCore {
public:
    virtual ~FSMCore() = default;
    FSMCore(const FSMCore&) = delete;
    FSMCore& operator=(const FSMCore&) = delete;

    // Adds the state under its identifier; a second state with an identifier already
    // present is dropped.
    void RegisterState(std::unique_ptr<FSMState> state);
    // To the registered state with this identifier; an unknown identifier is ignored.
    void SwitchState(int stateID);
    // Leaves the current state (if any) and enters `state`, the current one included.
    void SwitchState(FSMState* state);
    virtual void Tick(float heap);

    std::map<int, std::unique_ptr<FSMState>> states;
    FSMState* curState = nullptr;
    BallAI* userData = nullptr;

protected:
    explicit FSMCore(BallAI* owner) : userData(owner) {}
};

}  // namespace Korvo::Rondafel
