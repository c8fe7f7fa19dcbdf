#pragma once
// Tweens laid out on one timeline: appended one after another, joined to run alongside the
// previous one, or inserted at a time. A nested tween belongs to its sequence (it cannot be
// controlled on its own any more) and reads its start value when the sequence reaches it,
// so "scale up, then back" chains from wherever the first part ended. A sequence loops,
// yoyos, delays and calls back like any tween; Incremental loops replay as Restart.
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

class Sequence : public Tween {
public:
    Sequence() = default;
    ~Sequence() override;
    // The tween's placement uses its delay and loops as set at this call.
    Sequence* Append(Tween* tween);
    Sequence* Join(Tween* tween);
    Sequence* Insert(float at, Tween* tween);
    Sequence* AppendInterval(float seconds);
    Sequence* AppendCallback(Callback cb);
    Sequence* InsertCallback(float at, Callback cb);

protected:
    void Render(float time, int loop) override;
    bool NestedTargets(const void* key) const override;

private:
    bool Place(float at, Tween* tween);
    struct Item {
        std::unique_ptr<Tween> tween;
        float at;
    };
    struct Call {
        float at;
        Callback cb;
    };
    std::vector<Item> items_;
    std::vector<Call> calls_;
    float lastStart_ = 0;
    float lastTime_ = -1;
    int lastLoop_ = -1;
};

}  // namespace platform
