#pragma once
// A tween: a value driven from its start to an end over a duration, once per frame in
// FramePhase::Tweens (scaled time unless SetUpdate(true) asks for real time). Tweens are
// made by the shortcuts (DOMove, DOScale, ..., TweenShortcuts.h) or Tweens::To and start on
// the next tween update; the start value is read when the tween starts (after its delay).
// Keep a Ref<Tween> to a tween you want to control later: it reads null once the tween was
// killed (a finished tween is killed unless SetAutoKill(false)). A tween whose target
// object is destroyed dies with it, silently.
//
// Setters return the tween for chaining:
//   DOScale(t, 1.3f, 0.12f)->SetEase(Ease::OutBack)->OnComplete([] { ... });
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace platform {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

class Sequence;

class Tween : public Object {
public:
    using Callback = std::function<void()>;
    ~Tween() override;

    Tween* SetEase(Ease ease);
    Tween* SetEase(EaseFunction curve);
    Tween* SetDelay(float seconds);
    // loops: number of plays, -1 for endless.
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advance on unscaled real time (keeps running while the game is paused).
    Tween* SetUpdate(bool ignoreTimeScale);
    Tween* SetAutoKill(bool autoKill);
    // The object Kill/Complete-by-target find this tween by; its death kills the tween.
    Tween* SetTarget(Object* target);
    // A target that is not an Object: found by its address, never dies.
    Tween* SetTargetKey(const void* key);
    // Tweeners: the end value is an offset from the start value.
    virtual Tween* SetRelative(bool relative = true);

    Tween* OnStart(Callback cb);         // when it starts playing, after the delay
    Tween* OnUpdate(Callback cb);        // every update that moved it
    Tween* OnStepComplete(Callback cb);  // at the end of every loop
    Tween* OnComplete(Callback cb);      // at the end of the last loop
    Tween* OnKill(Callback cb);          // when it is killed (completed ones included)

    void Play();
    void Pause();
    void TogglePause();
    // Back to the start (delay included) and playing.
    void Restart();
    // Jumps to the end value, firing the callbacks due; an endless tween ends its loop.
    void Complete();
    // Stops it where it is (or at its end with complete = true); OnKill runs.
    void Kill(bool complete = false);

    bool IsActive() const { return !IsDestroyed(); }
    bool IsPlaying() const { return playing_ && !complete_ && !IsDestroyed(); }
    bool IsComplete() const { return complete_; }
    // One loop, or every loop (infinity for endless ones); the delay is not included.
    float Duration(bool includeLoops = true) const;
    float Elapsed() const { return elapsed_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    Object* target() const { return target_.get(); }
    bool nested() const { return parent_ != nullptr; }
    bool started() const { return started_; }

    // Engine use.
    void Advance(float dt);
    bool realtime() const { return realtime_; }
    bool HasTarget(const void* key) const;
    bool TargetDied() const { return hasTarget_ && !target_; }
    void KillSilently();
    // Length in a sequence: delay plus every loop (endless counts as one).
    float NestedLength() const;
    void GotoNested(float elapsedIncludingDelay);

protected:
    Tween() = default;
    // Reads start values (first start only).
    virtual void Startup() {}
    // Shows the state at `time` into loop number `loop` (0-based).
    virtual void Render(float time, int loop) = 0;
    virtual bool NestedTargets(const void* /*key*/) const { return false; }
    float Eased(float t) const { return curve_ ? curve_(t) : Evaluate(ease_, t); }
    bool reversedLoop(int loop) const { return loopType_ == LoopType::Yoyo && (loop & 1); }

    float duration_ = 0;
    LoopType loopType_ = LoopType::Restart;

private:
    friend class Sequence;
    void Goto(float elapsed, bool callbacks);
    void Finish();

    Ease ease_ = Ease::OutQuad;
    EaseFunction curve_;
    float delay_ = 0;
    float delayElapsed_ = 0;
    int loops_ = 1;
    bool realtime_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    float elapsed_ = 0;
    int completedLoops_ = 0;
    bool hasTarget_ = false;
    Ref<Object> target_;
    const void* targetKey_ = nullptr;
    Sequence* parent_ = nullptr;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

// Arithmetic a Tweener needs of its value type (float, Vec2, Vec3, Color).
template <typename T>
struct TweenOps {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
};
template <>
struct TweenOps<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& a, const Color& b) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }
    static Color Sub(const Color& a, const Color& b) {
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    }
};

// A tween of one value through a getter and a setter.
template <typename T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using Ops = TweenOps<T>;
    Tweener(Getter get, Setter set, T end, float duration)
        : get_(std::move(get)), set_(std::move(set)), endInput_(end) {
        duration_ = duration;
    }
    Tween* SetRelative(bool relative = true) override {
        relative_ = relative;
        return this;
    }
    // Starts from `from` instead of the current value (applied at once).
    Tweener* From(T from) {
        from_ = from;
        hasFrom_ = true;
        set_(from);
        return this;
    }
    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Startup() override {
        start_ = hasFrom_ ? from_ : get_();
        end_ = relative_ ? Ops::Add(start_, endInput_) : endInput_;
    }
    void Render(float time, int loop) override {
        float t = duration_ > 0 ? time / duration_ : 1;
        if (reversedLoop(loop)) t = 1 - t;
        T from = start_, to = end_;
        if (loopType_ == LoopType::Incremental && loop > 0) {
            // Each loop carries on from where the previous one ended.
            T shift = Ops::Lerp(T{}, Ops::Sub(end_, start_), static_cast<float>(loop));
            from = Ops::Add(from, shift);
            to = Ops::Add(to, shift);
        }
        set_(Ops::Lerp(from, to, Eased(t)));
    }

private:
    Getter get_;
    Setter set_;
    T endInput_;
    T start_{}, end_{};
    T from_{};
    bool hasFrom_ = false;
    bool relative_ = false;
};

}  // namespace platform
