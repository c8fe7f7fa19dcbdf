#pragma once
// The tween system of the running engine: creating value tweens and sequences, and
// controlling tweens by target (the object a shortcut animates, or SetTarget's).
// Kill/Complete by target also reach the sequences holding a tween of that target.
#include <memory>
#include <type_traits>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {

// The identity a target is found by: its Object when it is one.
template <typename T>
const void* TweenKey(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<const Object*>(p);
    } else if constexpr (std::is_polymorphic_v<T>) {
        if (auto* o = dynamic_cast<const Object*>(p)) return o;
        return p;
    } else {
        return p;
    }
}

class Tweens {
public:
    template <typename T>
    static Tweener<T>* To(std::function<T()> get, std::function<void(T)> set, T end,
                          float duration) {
        return Add(std::make_unique<Tweener<T>>(std::move(get), std::move(set), end, duration));
    }
    static Sequence* NewSequence() { return Add(std::make_unique<Sequence>()); }
    // Calls `cb` after `delay` seconds (real time by default).
    static Tween* DelayedCall(float delay, Tween::Callback cb, bool ignoreTimeScale = true);

    // Each returns how many tweens it affected.
    static int Kill(const void* target, bool complete = false);
    static int Complete(const void* target);
    static int Pause(const void* target);
    static int Play(const void* target);
    static int KillAll(bool complete = false);
    static int CompleteAll();
    static bool IsTweening(const void* target);
    static int TotalPlayingTweens();

    // Takes ownership of a new tween; it starts on the next tween update.
    template <typename T>
    static T* Add(std::unique_ptr<T> tween) {
        T* raw = tween.get();
        AddTween(std::move(tween));
        return raw;
    }
    // Sequence use: hands a tween not yet started over to its sequence.
    static std::unique_ptr<Tween> Take(Tween* tween);

private:
    static void AddTween(std::unique_ptr<Tween> tween);
};

}  // namespace platform
