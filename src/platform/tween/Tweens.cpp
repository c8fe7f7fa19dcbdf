/*
 * Owns the top-level tweens, advances them each frame and applies controls by target. A new tween
 * enters the pending list and joins the active one at the next Tick, unless Take moves it into a
 * sequence first. Taking leaves an empty slot and killing leaves a destroyed tween, so the loops
 * test for both and Tick sweeps them out.
 */
#include "platform/tween/Tweens.h"

#include <vector>

#include "platform/core/Time.h"
#include "platform/services/EngineService.h"

namespace platform {
namespace {

// The running engine's tweens, advanced once per frame after the physics steps.
class TweenRunner {
public:
    static constexpr FramePhase kPhase = FramePhase::Tweens;
    static constexpr int kOrder = 0;

    void Tick() {
        // Slots emptied by Take are dropped here instead of becoming active.
        for (auto& t : pending_)
            if (t) active_.push_back(std::move(t));
        pending_.clear();
        float scaled = Time::deltaTime(), real = Time::unscaledDeltaTime();
        size_t n = active_.size();  // tweens made during the update wait for the next one
        for (size_t i = 0; i < n; ++i) {
            // Fetched per step, since an earlier tween's update may have emptied this slot.
            Tween* t = active_[i].get();
            if (t) t->Advance(t->realtime() ? real : scaled);
        }
        // Active slots are erased only here, after the loop, so its indices stay valid whatever
        // the tweens do meanwhile.
        std::erase_if(active_, [](const auto& t) { return !t || t->IsDestroyed(); });
    }

    // Every live top-level tween; `f` may kill or complete them.
    template <typename F>
    int ForEach(const void* target, F f) {
        // Matches are gathered before `f` runs, because callbacks may add tweens and reallocate
        // the lists. The result counts the matches, whether or not `f` changed them.
        std::vector<Tween*> hit;
        for (auto* list : {&active_, &pending_})
            for (auto& t : *list)
                if (t && !t->IsDestroyed() && (!target || t->HasTarget(target)))
                    hit.push_back(t.get());
        for (Tween* t : hit)
            f(t);
        return static_cast<int>(hit.size());
    }

    std::vector<std::unique_ptr<Tween>> active_, pending_;
};

TweenRunner& Runner() {
    return EngineService<TweenRunner>::Get();
}

}  // namespace

void Tweens::AddTween(std::unique_ptr<Tween> tween) {
    Runner().pending_.push_back(std::move(tween));
}

// Looks from the newest end of each list. Gives null for a tween that is not top-level, is
// destroyed or has started.
std::unique_ptr<Tween> Tweens::Take(Tween* tween) {
    TweenRunner& r = Runner();
    for (auto* list : {&r.pending_, &r.active_})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->get() == tween) {
                if (tween->IsDestroyed() || tween->started()) return nullptr;
                // The slot stays (empty) until the next update: this may run inside one.
                return std::move(*it);
            }
    return nullptr;
}

// Being an ordinary sequence, the call can be cancelled through the returned tween and is also
// reached by KillAll.
Tween* Tweens::DelayedCall(float delay, Tween::Callback cb, bool ignoreTimeScale) {
    return NewSequence()
        ->AppendInterval(delay)
        ->AppendCallback(std::move(cb))
        ->SetUpdate(ignoreTimeScale);
}

// ForEach reads a null target as every tween, so without this guard a null pointer would kill them
// all. The three methods below need it for the same reason.
int Tweens::Kill(const void* target, bool complete) {
    if (!target) return 0;
    return Runner().ForEach(target, [&](Tween* t) { t->Kill(complete); });
}

int Tweens::Complete(const void* target) {
    if (!target) return 0;
    return Runner().ForEach(target, [](Tween* t) { t->Complete(); });
}

int Tweens::Pause(const void* target) {
    if (!target) return 0;
    return Runner().ForEach(target, [](Tween* t) { t->Pause(); });
}

int Tweens::Play(const void* target) {
    if (!target) return 0;
    return Runner().ForEach(target, [](Tween* t) { t->Play(); });
}

int Tweens::KillAll(bool complete) {
    return Runner().ForEach(nullptr, [&](Tween* t) { t->Kill(complete); });
}

int Tweens::CompleteAll() {
    return Runner().ForEach(nullptr, [](Tween* t) { t->Complete(); });
}

bool Tweens::IsTweening(const void* target) {
    bool any = false;
    Runner().ForEach(target, [&](Tween* t) { any = any || t->IsPlaying(); });
    // A null target makes the loop visit every tween, so the answer is forced to false here.
    return target && any;
}

int Tweens::TotalPlayingTweens() {
    int n = 0;
    Runner().ForEach(nullptr, [&](Tween* t) { n += t->IsPlaying() ? 1 : 0; });
    return n;
}

}  // namespace platform
