/*
 * Builds, plays and kills the one tween held in `anim`. OnEnable calls SetTweener, which has the
 * derived InitTweener make the tween and then adds delay, easing, loops and events. Play builds a
 * new tween once the last one has completed or been stopped.
 */
#include "game/screens/GameTweenBase.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(GameTweenBase);

void GameTweenBase::Deserialize(const platform::Fields& f) {
    f.Get("time", time);
    f.Get("delay", delay);
    f.Get("playOnAwake", playOnAwake);
    f.Get("loop", loop);
    f.Get("loopCount", loopCount);
    f.Get("loopType", loopType);
    f.Get("space", space);
    f.Get("itsLocation", itsLocation);
    f.Get("startValue", startValue);
    f.Get("endValue", endValue);
    f.Get("curveType", curveType);
    f.Get("tweenCurve", tweenCurve);
    std::vector<std::vector<float>> keys;
    if (f.Get("animCurve", keys)) {
        animCurve.keys.clear();
        for (const auto& k : keys) {
            // A key needs a time and a value, so [[0, 0], [0.5], [1, 1]] keeps two keys.
            if (k.size() < 2) continue;
            platform::Keyframe key;
            key.time = k[0];
            key.value[0] = k[1];
            animCurve.keys.push_back(key);
        }
    }
}

void GameTweenBase::OnEnable() {
    SetTweener();
    if (anim && !playOnAwake) anim->Pause();
}

void GameTweenBase::OnDisable() {
    if (anim) anim->Kill();
    anim = nullptr;
}

void GameTweenBase::ApplyStartValueOnStart(std::function<void()> apply) {
    // InitTweener runs for every new tween, but the listener stays on onStart, so the flag keeps
    // it from being added twice.
    if (itsLocation || startListener_) return;
    startListener_ = true;
    onStart.Add(std::move(apply));
}

void GameTweenBase::SetTweener() {
    InitTweener();
    if (!anim) return;
    platform::Tween* t = anim.get();
    if (delay != 0) t->SetDelay(delay);
    switch (curveType) {
        case CurveType::None:
            break;
        case CurveType::TweenCurve:
            t->SetEase(tweenCurve);
            break;
        case CurveType::AnimationCurve:
            // The curve is copied into the easing, so later changes to animCurve only reach the
            // next tween.
            t->SetEase([curve = animCurve](float x) {
                float v[4];
                curve.Evaluate(x, v);
                return v[0];
            });
            break;
    }
    if (loop) {
        if (loopCount == 0) loopCount = -1;
        t->SetLoops(loopCount, loopType);
    }
    // InitTweener must have added its start listener by now. This fires before any delay has run,
    // and also for a tween that OnEnable then pauses.
    onStart.Invoke();
    t->OnUpdate([this] { onUpdate.Invoke(); });
    // Listeners still find the finished tween in `anim`; clearing it afterwards makes the next
    // Play build a new one.
    t->OnComplete([this] {
        onComplete.Invoke();
        anim = nullptr;
    });
}

void GameTweenBase::Play() {
    // Only an existing tween needs onStart raised here, since SetTweener raises it for a new one.
    if (anim)
        onStart.Invoke();
    else
        SetTweener();
    if (anim) anim->Play();
}

void GameTweenBase::Stop() {
    // A paused tween is kept, so a later Play resumes it.
    if (anim && anim->IsPlaying()) {
        anim->Kill();
        anim = nullptr;
    }
}

}  // namespace Korvo::Rondafel
