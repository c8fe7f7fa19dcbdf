#pragma once
// Ticks every started event-driven machine: once per frame at the end of the frame, or
// every `stateDeltaTime` seconds of game time when that is not -1. Placed once per scene.
#include "framework/common/fsm/IState.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace LumBasic::FSM {

class StateUpdate : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    void Deserialize(const platform::Fields& fields) override;

    static inline platform::Ref<StateUpdate> Instance;
    float stateDeltaTime = -1;
    StateEmptyEventHandle updateEvent;

private:
    platform::Routine Tick();
};

}  // namespace LumBasic::FSM
