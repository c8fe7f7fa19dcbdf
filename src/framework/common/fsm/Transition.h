/*
 * Joins two states with a condition handler. It never deletes the states it points to, so whoever
 * owns them must keep them alive as long as the transition is in use.
 */
#pragma once
#include "framework/common/fsm/IState.h"

namespace LumBasic::FSM {

class Transition : public ITransition {
public:
    Transition(IState* from, IState* to, StateTransitionConditionEventHandle con)
        : _from(from), _to(to), condition(std::move(con)) {}

    IState* From() const override { return _from; }
    void set_From(IState* s) override { _from = s; }
    IState* To() const override { return _to; }
    void set_To(IState* s) override { _to = s; }
    // Returns a mutable reference, so a caller can replace the stored handler in place.
    StateTransitionConditionEventHandle& Condition() override { return condition; }

private:
    IState* _from;
    IState* _to;
    StateTransitionConditionEventHandle condition;
};

}  // namespace LumBasic::FSM
