/*
 * Implements the component side of enabling, routines and delayed calls. The work is handed to the
 * engine and its schedulers with this component as the key, so stopping or cancelling here
 * concerns its own entries.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/routine/InvokeScheduler.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Static, so the returned reference stays valid for a component without a game object.
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Scene::Touch();
    // The flag is stored even on an inactive object; the engine is told only when the change takes
    // effect now.
    if (IsDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (value) {
        Engine::Get().Enable(this);
    } else {
        Engine::Get().Disable(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // enabled_ is not asked: a disabled component on an active object can still start a routine.
    if (IsDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) {
        // An inactive object cannot host a routine: it would never run.
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Engine::Get().routines().Stop(handle.state());
}

void Component::StopAllRoutines() {
    Engine::Get().routines().StopAll(this);
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
    // Unlike a routine, a delayed call may be scheduled while the object is inactive.
    if (IsDestroyed()) return;
    // The 0 is the repeat interval, where InvokeRepeating passes its own.
    Engine::Get().invokes().Add(this, name, delaySeconds, 0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    if (IsDestroyed()) return;
    Engine::Get().invokes().Add(this, name, delaySeconds, repeatSeconds, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Get().invokes().Cancel(this, name);
}

void Component::CancelInvoke() {
    Engine::Get().invokes().CancelAll(this);
}

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Get().invokes().IsInvoking(this, name);
}

}  // namespace platform
