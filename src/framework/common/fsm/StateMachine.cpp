/*
 * Drives a set of states from the shared ticker. MachineStart subscribes the two transition checks
 * and the current state's update handlers; from then on a check whose condition holds goes through
 * Switch, which moves the update subscription from the old state to the new one.
 */
#include "framework/common/fsm/StateMachine.h"

#include <algorithm>

#include "framework/common/fsm/StateUpdate.h"
#include "platform/core/Log.h"

namespace LumBasic::FSM {

StateMachine::~StateMachine() {
    StateUpdate* ticker = StateUpdate::Instance.get();
    if (!ticker) return;
    // These handlers capture this machine, so they must come off the ticker before it is gone.
    if (subscribed_) ticker->updateEvent -= subscribed_;
    if (_current && _current->OnStateUpdate()) ticker->updateEvent -= _current->OnStateUpdate();
}

void StateMachine::AddState(std::shared_ptr<IState> s) {
    if (!s || std::find(allStates.begin(), allStates.end(), s) != allStates.end()) return;
    // The flag stays set, so only the first state ever added becomes the default here, even if the
    // list empties later.
    if (!hadState_) {
        _default = s.get();
        hadState_ = true;
    }
    s->set_Parent(this);
    allStates.push_back(std::move(s));
}

void StateMachine::RemoveState(const std::shared_ptr<IState>& s) {
    // The current state is refused because _current is a bare pointer, and erasing the entry could
    // free the state under it.
    if (!s || s.get() == _current) return;
    auto it = std::find(allStates.begin(), allStates.end(), s);
    if (it == allStates.end()) return;
    s->set_Parent(nullptr);
    allStates.erase(it);
}

IState* StateMachine::FindStateWithName(const std::string& name) const {
    for (auto& s : allStates)
        if (s->StateName() == name) return s.get();
    platform::Log::Format(platform::LogType::Warning, "未找到{0}名称的状态", name);
    return nullptr;
}

void StateMachine::MachineStart() {
    if (onStateEnter) onStateEnter(nullptr);
    if (!_current) _current = _default;
    onStateUpdate += StateEmptyEventHandle([this] { CheckCurrentTransition(); });
    onStateUpdate += StateEmptyEventHandle([this] { CheckAnyStateTransition(); });
    StateUpdate* ticker = StateUpdate::Instance.get();
    if (!ticker) {
        platform::Log::Error("StateMachine " + stateName +
                             " started without a StateUpdate in the scene: it will not tick");
    } else {
        // A copy keeps the handlers' identities, so the destructor can remove exactly this run
        // even if onStateUpdate has changed since.
        subscribed_ = onStateUpdate;
        ticker->updateEvent += subscribed_;
    }
    if (_current) {
        if (_current->OnStateEnter()) _current->OnStateEnter()(nullptr);
        if (ticker && _current->OnStateUpdate()) ticker->updateEvent += _current->OnStateUpdate();
    }
}

void StateMachine::CheckCurrentTransition() {
    if (!_current) return;
    // A copy, since a condition or handler may edit the list during the loop; it also keeps the
    // chosen transition alive through the switch.
    auto transitions = _current->StateTransitions();
    for (auto& t : transitions) {
        // The first transition whose condition holds wins, and one without a condition is never
        // taken.
        if (t->Condition() && t->Condition()()) {
            SwitchState(*t);
            return;
        }
    }
}

void StateMachine::CheckAnyStateTransition() {
    auto transitions = anyStateTransitions;
    for (auto& t : transitions) {
        // An any-state transition leaves whatever state is current, whatever its From says.
        if (t->Condition() && t->Condition()()) {
            Switch(_current, t->To());
            return;
        }
    }
}

void StateMachine::AddAnyStateTransition(std::shared_ptr<ITransition> t) {
    AddUnique(anyStateTransitions, std::move(t));
}

void StateMachine::RemoveAnyStateTransition(const std::shared_ptr<ITransition>& t) {
    std::erase(anyStateTransitions, t);
}

void StateMachine::SwitchState(ITransition& t) {
    Switch(t.From() ? t.From() : _current, t.To());
}

void StateMachine::Switch(IState* from, IState* to) {
    StateUpdate* ticker = StateUpdate::Instance.get();
    if (from) {
        // Update handlers come off before the exit handlers run. _current still holds the old
        // state during exit and already the new one during enter.
        if (ticker && from->OnStateUpdate()) ticker->updateEvent -= from->OnStateUpdate();
        if (from->OnStateExit()) from->OnStateExit()(to);
    }
    _current = to;
    // A null target leaves no state current; an any-state transition can still lead out of that.
    if (to) {
        if (to->OnStateEnter()) to->OnStateEnter()(from);
        if (ticker && to->OnStateUpdate()) ticker->updateEvent += to->OnStateUpdate();
    }
}

}  // namespace LumBasic::FSM
