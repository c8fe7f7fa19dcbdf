#pragma once
// A tween authored on an object: duration, delay, loops, easing and start and end values
// are fields of the template; the derived component decides what is tweened. The tween is
// made when the component is enabled and killed when it is disabled.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Korvo::Rondafel {

class GameTweenBase : public platform::Component {
public:
    enum class Space { World = 0, Local = 1 };
    enum class CurveType { None = 0, TweenCurve = 1, AnimationCurve = 2 };

    float time = 0;
    float delay = 0;          // 0: none
    bool playOnAwake = true;  // false: the tween is made paused
    bool loop = false;
    int loopCount = 1;  // 0: endless (stored back as -1)
    platform::LoopType loopType = platform::LoopType::Restart;
    Space space = Space::Local;
    bool itsLocation = true;  // false: the start value is applied whenever the tween starts
    platform::Vec3 startValue{0, 0, 0};
    platform::Vec3 endValue{0, 0, 0};
    CurveType curveType = CurveType::None;
    platform::Ease tweenCurve = platform::Ease::Unset;
    // Authored as [[t, value], ...] over t in 0..1; the first value of each key is used.
    platform::AnimationCurve animCurve;
    platform::Ref<platform::Tween> anim;
    platform::Event<> onStart, onUpdate, onComplete;

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(const platform::Fields& fields) override;

    void SetTweener();
    void Play();
    void Stop();

protected:
    // Makes the tween into `anim`; the base makes none.
    virtual void InitTweener() {}
    // Once per component: unless itsLocation, every start first applies `apply`.
    void ApplyStartValueOnStart(std::function<void()> apply);

private:
    bool startListener_ = false;
};

}  // namespace Korvo::Rondafel
