#pragma once
// The event-driven machine's interfaces: states with enter, exit and update handlers,
// transitions guarded by conditions, and machines that are states themselves.
// A machine owns its states and a state owns its transitions; transitions only point at
// the states they join.
#include <memory>
#include <string>
#include <vector>

#include "framework/common/fsm/Delegate.h"

namespace LumBasic::FSM {

class IState;
class IStateMachine;
class ITransition;

using StateBaseEventHandle = Delegate<void(IState*)>;  // enter and exit: the other state
using StateEmptyEventHandle = Delegate<void()>;        // update
// With several handlers the last one's answer counts.
using StateTransitionConditionEventHandle = Delegate<bool()>;

class IState {
public:
    virtual ~IState() = default;
    virtual const std::string& StateName() const = 0;
    virtual StateBaseEventHandle& OnStateEnter() = 0;
    virtual StateBaseEventHandle& OnStateExit() = 0;
    virtual StateEmptyEventHandle& OnStateUpdate() = 0;
    virtual IStateMachine* Parent() const = 0;
    virtual void set_Parent(IStateMachine* parent) = 0;
    virtual const std::vector<std::shared_ptr<ITransition>>& StateTransitions() const = 0;
    virtual void AddTransition(std::shared_ptr<ITransition> t) = 0;
    virtual void RemoveTransition(const std::shared_ptr<ITransition>& t) = 0;
};

class ITransition {
public:
    virtual ~ITransition() = default;
    virtual IState* From() const = 0;
    virtual void set_From(IState* s) = 0;
    virtual IState* To() const = 0;
    virtual void set_To(IState* s) = 0;
    virtual StateTransitionConditionEventHandle& Condition() = 0;
};

class IStateMachine {
public:
    virtual ~IStateMachine() = default;
    virtual IState* Current() const = 0;
    virtual void set_Current(IState* s) = 0;
    virtual IState* Default() const = 0;
    virtual void set_Default(IState* s) = 0;
    virtual const std::vector<std::shared_ptr<IState>>& AllStates() const = 0;
    virtual void AddState(std::shared_ptr<IState> s) = 0;
    virtual void RemoveState(const std::shared_ptr<IState>& s) = 0;
    virtual IState* FindStateWithName(const std::string& name) const = 0;
    virtual void MachineStart() = 0;
    virtual void CheckCurrentTransition() = 0;
    virtual void CheckAnyStateTransition() = 0;
    virtual const std::vector<std::shared_ptr<ITransition>>& AnyStateTransitions() const = 0;
    virtual void AddAnyStateTransition(std::shared_ptr<ITransition> t) = 0;
    virtual void RemoveAnyStateTransition(const std::shared_ptr<ITransition>& t) = 0;
    virtual void SwitchState(ITransition& t) = 0;
};

}  // namespace LumBasic::FSM
