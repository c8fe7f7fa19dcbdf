#include "framework/common/fsm/StateUpdate.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace LumBasic::FSM {

PLATFORM_COMPONENT(StateUpdate);

void StateUpdate::Awake() {
    Instance = this;
}

void StateUpdate::Start() {
    StartRoutine(Tick());
}

void StateUpdate::Deserialize(const platform::Fields& fields) {
    fields.Get("stateDeltaTime", stateDeltaTime);
}

platform::Routine StateUpdate::Tick() {
    for (;;) {
        if (stateDeltaTime != -1)
            co_await platform::Wait::Seconds(stateDeltaTime);
        else
            co_await platform::Wait::EndOfFrame();
        // The list as it is now: a switch made during this tick changes it from the next.
        StateEmptyEventHandle tick = updateEvent;
        if (tick) tick();
    }
}

}  // namespace LumBasic::FSM
