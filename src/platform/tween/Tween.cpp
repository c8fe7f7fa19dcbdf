/*
 * Runs a tween's clock, loops, callbacks and end of life. Advance drives a free tween and
 * GotoNested one inside a sequence; both lead to Goto, which starts the tween once, splits the
 * elapsed time into a loop and a time within it, calls Render and then fires callbacks. A callback
 * may kill or complete the tween, so the state is checked again after callbacks run.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Log.h"

namespace platform {

Tween::~Tween() = default;

Tween* Tween::SetEase(Ease ease) {
    ease_ = ease == Ease::Unset ? Ease::OutQuad : ease;
    // Eased prefers curve_ when it is set, so a leftover curve would hide the new ease.
    curve_ = nullptr;
    return this;
}

Tween* Tween::SetEase(EaseFunction curve) {
    curve_ = std::move(curve);
    return this;
}

Tween* Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return this;
}

Tween* Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1 (endless), and 0 plays once.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return this;
}

Tween* Tween::SetUpdate(bool ignoreTimeScale) {
    realtime_ = ignoreTimeScale;
    return this;
}

Tween* Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return this;
}

Tween* Tween::SetTarget(Object* target) {
    // Remembers that an object was given, so TargetDied can tell a target that died from one never
    // set.
    hasTarget_ = target != nullptr;
    target_ = target;
    targetKey_ = target;
    return this;
}

Tween* Tween::SetTargetKey(const void* key) {
    hasTarget_ = false;
    target_ = nullptr;
    targetKey_ = key;
    return this;
}

Tween* Tween::SetRelative(bool) {
    return this;
}

Tween* Tween::OnStart(Callback cb) {
    onStart_ = std::move(cb);
    return this;
}
Tween* Tween::OnUpdate(Callback cb) {
    onUpdate_ = std::move(cb);
    return this;
}
Tween* Tween::OnStepComplete(Callback cb) {
    onStepComplete_ = std::move(cb);
    return this;
}
Tween* Tween::OnComplete(Callback cb) {
    onComplete_ = std::move(cb);
    return this;
}
Tween* Tween::OnKill(Callback cb) {
    onKill_ = std::move(cb);
    return this;
}

void Tween::Play() {
    playing_ = true;
}

void Tween::Pause() {
    playing_ = false;
}

void Tween::TogglePause() {
    playing_ = !playing_;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops || duration_ <= 0) return duration_;
    // An endless tween inside a sequence counts as one loop; otherwise the sequence could not have
    // a finite length.
    int loops = loops_ < 0 && parent_ ? 1 : loops_;
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops);
}

float Tween::NestedLength() const {
    int loops = loops_ < 0 ? 1 : loops_;
    return delay_ + std::max(duration_, 0.0f) * static_cast<float>(loops);
}

bool Tween::HasTarget(const void* key) const {
    // A dead target's address may be reused by a new object, so it no longer matches.
    return (targetKey_ && targetKey_ == key && !TargetDied()) || NestedTargets(key);
}

void Tween::Goto(float e, bool callbacks) {
    if (!started_) {
        started_ = true;
        Startup();
        if (callbacks && onStart_) onStart_();
        if (IsDestroyed() || complete_) return;
    }
    float full = Duration(true);
    e = std::clamp(e, 0.0f, full);
    bool rewind = e < elapsed_;
    if (rewind) complete_ = false;
    elapsed_ = e;
    int prevLoops = rewind ? 0 : completedLoops_;
    bool finite = std::isfinite(full);
    // Rounded because the float quotient can land just below the whole loop count.
    int loops = finite && duration_ > 0 ? static_cast<int>(std::lround(full / duration_)) : 1;
    int loop = 0;
    float local = 0;
    if (duration_ <= 0) {
        // A tween without length passes all its loops in one step and shows the last one.
        completedLoops_ = std::max(loops_, 1);
        loop = completedLoops_ - 1;
    } else {
        int n = static_cast<int>(std::floor(e / duration_));
        // At the very end n is one past the last loop, so the last loop is shown at its full
        // length. With duration 0.5 and 3 loops, 1.2 gives loop 2 at 0.2, and 1.5 gives loop 2 at
        // 0.5.
        if (finite && n >= loops) {
            n = loops;
            loop = loops - 1;
            local = duration_;
        } else {
            loop = n;
            local = e - static_cast<float>(n) * duration_;
        }
        completedLoops_ = n;
    }
    Render(local, loop);
    if (!callbacks) return;
    if (onUpdate_) onUpdate_();
    // One long step can cross several loops: from 0.4 to 1.2 with loops of 0.5 this fires twice.
    for (int i = prevLoops; i < completedLoops_ && !IsDestroyed(); ++i)
        if (onStepComplete_) onStepComplete_();
    if (IsDestroyed() || complete_ || !finite || e < full) return;
    // Set before the callback, so a Complete call inside it returns at once.
    complete_ = true;
    if (onComplete_) onComplete_();
    // A nested tween stays alive, as its sequence may play it again in another loop.
    if (!parent_ && autoKill_ && !IsDestroyed()) Finish();
}

void Tween::Advance(float dt) {
    if (IsDestroyed() || !playing_ || complete_) return;
    // Checked before Goto, so no getter or setter runs for a dead target.
    if (TargetDied()) {
        KillSilently();
        return;
    }
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return;
        // Time beyond the delay goes into the tween: delay 0.1 with two steps of 0.06 starts it at
        // 0.02.
        dt = delayElapsed_ - delay_;
    }
    Goto(elapsed_ + dt, true);
}

void Tween::GotoNested(float e) {
    float own = e - delay_;
    // Not started until the sequence reaches it, so the start value is read then; once started, an
    // earlier time shows the start.
    if (own < 0 && !started_) return;
    Goto(std::max(own, 0.0f), true);
}

void Tween::Restart() {
    if (IsDestroyed()) return;
    delayElapsed_ = 0;
    playing_ = true;
    if (started_) Goto(0, false);
    // Cleared after Goto, which counts all loops of a zero-length tween as done even at time 0.
    elapsed_ = 0;
    completedLoops_ = 0;
    complete_ = false;
}

void Tween::Complete() {
    if (parent_) {
        Log::Warning("a tween inside a sequence is completed by its sequence");
        return;
    }
    if (IsDestroyed() || complete_) return;
    // Goto never completes a tween of infinite length, so the count must become finite first.
    if (loops_ < 0) loops_ = completedLoops_ + 1;  // an endless tween ends its current loop
    delayElapsed_ = delay_;
    Goto(Duration(true), true);
}

void Tween::Kill(bool complete) {
    if (parent_) {
        Log::Warning("a tween inside a sequence is killed with its sequence");
        return;
    }
    if (IsDestroyed()) return;
    if (complete) Complete();
    // Complete may already have finished an auto-killed tween; OnKill must not run for it twice.
    if (!IsDestroyed()) Finish();
}

void Tween::Finish() {
    MarkDestroyed();
    playing_ = false;
    if (onKill_) {
        // Moved out first, so the callback runs at most once, even if it calls Kill.
        Callback cb = std::move(onKill_);
        cb();
    }
}

void Tween::KillSilently() {
    MarkDestroyed();
    playing_ = false;
}

}  // namespace platform
