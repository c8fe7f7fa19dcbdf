/*
 * Lays child tweens and callbacks on one timeline and plays them from a single clock. The builder
 * methods place children through Place, which takes ownership and extends duration_; the base
 * class then calls Render, which turns the loop's time into each child's own time.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace platform {

Sequence::~Sequence() = default;

// Changes nothing when it returns false. A tween of length 0.5 placed at 1 in a sequence lasting
// 1.2 extends it to 1.5.
bool Sequence::Place(float at, Tween* tween) {
    if (!tween || tween == this) return false;
    std::unique_ptr<Tween> owned = Tweens::Take(tween);
    if (!owned) {
        Log::Warning("a tween can join a sequence only before it starts and only once");
        return false;
    }
    owned->parent_ = this;
    float length = owned->NestedLength();
    items_.push_back({std::move(owned), at});
    lastStart_ = at;
    duration_ = std::max(duration_, at + length);
    return true;
}

Sequence* Sequence::Append(Tween* tween) {
    Place(duration_, tween);
    return this;
}

Sequence* Sequence::Join(Tween* tween) {
    Place(lastStart_, tween);
    return this;
}

Sequence* Sequence::Insert(float at, Tween* tween) {
    Place(std::max(at, 0.0f), tween);
    return this;
}

// Leaves lastStart_ alone, so a Join after the gap still lines up with the tween placed before it.
Sequence* Sequence::AppendInterval(float seconds) {
    duration_ += std::max(seconds, 0.0f);
    return this;
}

Sequence* Sequence::AppendCallback(Callback cb) {
    calls_.push_back({duration_, std::move(cb)});
    return this;
}

Sequence* Sequence::InsertCallback(float at, Callback cb) {
    calls_.push_back({at, std::move(cb)});
    duration_ = std::max(duration_, at);
    return this;
}

void Sequence::Render(float time, int loop) {
    bool reversed = reversedLoop(loop);
    float local = reversed ? duration_ - time : time;
    if (loop != lastLoop_) lastTime_ = -1;  // a new loop replays its callbacks
    // Children run in placement order, so of two started ones driving the same value the later
    // placed wins.
    for (auto& item : items_)
        item.tween->GotoNested(local - item.at);
    // The window excludes lastTime_ and includes local: stepping from 0.4 to 0.6 fires a call at
    // 0.6 now and not again next frame. Backward loops fire none.
    if (!reversed)
        for (auto& call : calls_)
            if (lastTime_ < call.at && call.at <= local && call.cb) call.cb();
    lastTime_ = local;
    lastLoop_ = loop;
}

bool Sequence::NestedTargets(const void* key) const {
    // HasTarget recurses, so sequences inside sequences are searched too.
    for (auto& item : items_)
        if (item.tween->HasTarget(key)) return true;
    return false;
}

}  // namespace platform
