#pragma once
// A state of the keyed machine: registered under its Id, entered and ended by the machine,
// updated while current.
#include <utility>

namespace LumBasic::Common {

template <typename TKey>
class StateMachine;

template <typename T>
class StateBase {
public:
    explicit StateBase(T id) : Id(std::move(id)) {}
    virtual ~StateBase() = default;

    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnEnd() {}

    T Id;
    StateMachine<T>* Machine = nullptr;  // set when added to a machine
};

}  // namespace LumBasic::Common
