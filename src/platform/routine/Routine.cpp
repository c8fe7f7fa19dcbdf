#include "platform/routine/Routine.h"

#include <exception>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

Routine Routine::promise_type::get_return_object() {
    state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    return Routine(std::move(owner));
}

namespace {
// "BotMatchRunner on KRMain/GameMainBall": where the routine runs, for its error.
std::string Origin(const Component* host) {
    if (!host) return "a routine without a host";
    const GameObject* on = host->gameObject();
    return "a routine of " + ComponentRegistry::TypeName(*host) + " on \"" +
           (on ? on->path() : "") + "\"";
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the rest of the frame goes on.
    std::string what = "an unknown exception";
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        what = std::string("an exception: ") + e.what();
    } catch (...) {
    }
    Log::Error(Origin(state->hostComponent) + " stopped by " + what);
    state->failed = true;
    state->done = true;
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    RoutineState* parentState = parent.promise().state;
    auto child = release();
    if (!child) return false;
    child->host = parentState->host;
    child->hostComponent = parentState->hostComponent;
    auto& scheduler = Engine::Get().routines();
    scheduler.Resume(child);
    if (child->done && !child->failed) return false;  // finished at once: the parent goes on
    // A failed child ends the parent at its next tick; a running one is waited for.
    scheduler.Adopt(child);
    parentState->kind = WaitKind::Child;
    parentState->child = child;
    return true;
}

namespace Wait {
void Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState& s = *h.promise().state;
    s.kind = kind;
    s.frame = Time::frameCount();
    s.predicate = predicate;
    if (kind == WaitKind::Seconds) s.until = Time::timeAsDouble() + value;
    if (kind == WaitKind::RealSeconds) s.until = Time::realtimeSinceStartupAsDouble() + value;
}
}  // namespace Wait

}  // namespace platform
