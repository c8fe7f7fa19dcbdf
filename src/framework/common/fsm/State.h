/*
 * Plain storage behind the state interface, which runs none of its handlers itself. A machine
 * calls the enter and exit handlers and hooks the update handlers to the ticker while the state is
 * current.
 */
#pragma once
#include "framework/common/fsm/IState.h"

namespace LumBasic::FSM {

class State : public IState {
public:
    explicit State(std::string name) : stateName(std::move(name)) {}

    const std::string& StateName() const override { return stateName; }
    // The handler lists are returned by reference so that callers can add to them with += in
    // place.
    StateBaseEventHandle& OnStateEnter() override { return onStateEnter; }
    StateBaseEventHandle& OnStateExit() override { return onStateExit; }
    StateEmptyEventHandle& OnStateUpdate() override { return onStateUpdate; }
    IStateMachine* Parent() const override { return parent; }
    void set_Parent(IStateMachine* p) override { parent = p; }
    const std::vector<std::shared_ptr<ITransition>>& StateTransitions() const override {
        return transitions;
    }
    void AddTransition(std::shared_ptr<ITransition> t) override;
    void RemoveTransition(const std::shared_ptr<ITransition>& t) override;

protected:
    std::string stateName;
    // Not owned: the machine sets it in AddState and nulls it in RemoveState.
    IStateMachine* parent = nullptr;
    StateBaseEventHandle onStateEnter;
    StateBaseEventHandle onStateExit;
    StateEmptyEventHandle onStateUpdate;
    std::vector<std::shared_ptr<ITransition>> transitions;
};

// Adds `t` unless it is null or listed already; shared by states and machines.
void AddUnique(std::vector<std::shared_ptr<ITransition>>& list, std::shared_ptr<ITransition> t);

}  // namespace LumBasic::FSM
