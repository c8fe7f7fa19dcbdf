#pragma once
// An event-driven machine: itself a state, holding states and any-state transitions.
// MachineStart subscribes it to the scene's StateUpdate, whose ticks check the current
// state's transitions, then the any-state ones, and run the current state's update.
#include "framework/common/fsm/State.h"

namespace LumBasic::FSM {

class StateMachine : public State, public IStateMachine {
public:
    explicit StateMachine(std::string name) : State(std::move(name)) {}
    // A machine that goes away stops ticking: its handlers leave the scene's StateUpdate.
    ~StateMachine() override;

    IState* Current() const override { return _current; }
    void set_Current(IState* s) override { _current = s; }
    IState* Default() const override { return _default; }
    void set_Default(IState* s) override { _default = s; }
    const std::vector<std::shared_ptr<IState>>& AllStates() const override { return allStates; }
    void AddState(std::shared_ptr<IState> s) override;
    void RemoveState(const std::shared_ptr<IState>& s) override;
    IState* FindStateWithName(const std::string& name) const override;
    void MachineStart() override;
    void CheckCurrentTransition() override;
    void CheckAnyStateTransition() override;
    const std::vector<std::shared_ptr<ITransition>>& AnyStateTransitions() const override {
        return anyStateTransitions;
    }
    void AddAnyStateTransition(std::shared_ptr<ITransition> t) override;
    void RemoveAnyStateTransition(const std::shared_ptr<ITransition>& t) override;
    void SwitchState(ITransition& t) override;

private:
    void Switch(IState* from, IState* to);

    IState* _current = nullptr;
    IState* _default = nullptr;
    bool hadState_ = false;             // the first state ever added becomes the default
    StateEmptyEventHandle subscribed_;  // what MachineStart handed to StateUpdate
    std::vector<std::shared_ptr<IState>> allStates;
    std::vector<std::shared_ptr<ITransition>> anyStateTransitions;
};

}  // namespace LumBasic::FSM
