/*
 * Runs coroutines in step with the frame. Start resumes a routine at once and lists it if it is
 * still waiting; Tick and TickEndOfFrame then walk the list, ask Ready whether a wait is over and
 * Resume the routine if so. Stopping only sets a flag on the shared state, and Sweep drops
 * finished, stopped and dead-host entries after the pass, so a routine that stops another leaves
 * the loop's indices intact.
 */
#include "platform/routine/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace platform {

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    auto state = routine.release();
    if (!state) return {};
    state->host = host ? host->life() : nullptr;
    state->hostComponent = host;
    Resume(state);
    // A routine that ends in its first run never enters the list, yet the returned handle still
    // refers to its state.
    if (!state->done && !state->stopped) routines_.push_back(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Adopt(std::shared_ptr<RoutineState> state) {
    routines_.push_back(std::move(state));
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done || state->stopped || !state->handle) return;
    // Cleared before resuming, so a suspension that sets no new wait counts as None and is ready
    // at the next Tick.
    state->kind = WaitKind::None;
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->done) state->child.reset();
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state) return;
    state->stopped = true;
    // A child may itself be waiting on a child, so the flag is passed down the chain.
    if (state->child) Stop(state->child);
}

void RoutineScheduler::StopAll(const Component* host) {
    for (auto& r : routines_)
        if (r->hostComponent == host) r->stopped = true;
}

bool RoutineScheduler::Ready(const RoutineState& s, bool endOfFrame) const {
    if (s.host && !s.host->alive) return false;
    switch (s.kind) {
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::None:
            return !endOfFrame;
        case WaitKind::NextFrame:
            // With s.frame at 10 this stays false through frame 10 and turns true at 11.
            return !endOfFrame && Time::frameCount() > s.frame;
        case WaitKind::Seconds:
            return !endOfFrame && Time::timeAsDouble() >= s.until;
        case WaitKind::RealSeconds:
            return !endOfFrame && Time::realtimeSinceStartupAsDouble() >= s.until;
        case WaitKind::Until:
            return !endOfFrame && (!s.predicate || s.predicate());
        case WaitKind::Child:
            // A stopped child ends the wait too, or its parent would never resume.
            return !endOfFrame && (!s.child || s.child->done || s.child->stopped);
    }
    return false;
}

void RoutineScheduler::Tick() {
    // Routines started while ticking wait for the next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, since a resumed routine may call Start and reallocate the vector.
        auto state = routines_[i];
        if (state->done || state->stopped) continue;
        if (state->host && !state->host->alive) {
            state->stopped = true;
            continue;
        }
        if (!Ready(*state, false)) continue;
        // A routine whose child failed fails with it instead of going on as if it had
        // finished.
        if (state->kind == WaitKind::Child && state->child && state->child->failed) {
            state->failed = true;
            state->done = true;
            state->child.reset();
            continue;
        }
        Resume(state);
    }
    Sweep();
}

void RoutineScheduler::TickEndOfFrame() {
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto state = routines_[i];
        if (state->done || state->stopped) continue;
        if (state->kind == WaitKind::EndOfFrame && Ready(*state, true)) Resume(state);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
        return s->done || s->stopped || (s->host && !s->host->alive);
    });
}

void RoutineScheduler::Clear() {
    for (auto& r : routines_)
        r->stopped = true;
    routines_.clear();
}

}  // namespace platform
