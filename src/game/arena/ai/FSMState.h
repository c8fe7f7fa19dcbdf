#pragma once
// One state of the arena game's small state machine: entered, executed every tick and
// left by the FSMCore that owns it. The base does nothing.

namespace Korvo::Rondafel {

class FSMCore;

class FSMState {
public:
    virtual ~FSMState() = default;
    virtual int GetStateID() const { return 0; }
    virtual void OnEnter(FSMCore& /*core*/) {}
    virtual void OnExcuting(FSMCore& /*core*/, float /*heap*/) {}
    virtual void OnExit(FSMCore& /*core*/) {}
};

}  // namespace Korvo::Rondafel
