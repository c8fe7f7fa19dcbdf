/*
 * Starts the tweens of the match and its windows and leaves them to the tween package, keeping no
 * state of its own. Scale pulses and fades go through the two local helpers, which tie each tween
 * to the object it animates. The coin flight ends in the counter's pulse: each coin's sequence
 * calls PlayUIGoldScaleAnim as it lands, so sound and pulse come once per coin.
 */
#include "game/arena/BallTweenManage.h"

#include "game/arena/BallAudioSourceManage.h"
#include "game/arena/BallGameManage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/RectTransform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Korvo::Rondafel {

namespace {
// Overshoot (or dip) to `factor` x the target in `first`, then settle in `second`.
void ScalePulse(platform::Transform* t, platform::Vec3 target, float factor, float first,
                float second) {
    if (!t) return;
    // A pulse still running on this transform is finished first, otherwise two sequences would
    // write the same scale. The SetTarget call below is what lets this find it.
    platform::DOComplete(t);
    platform::Sequence* s = platform::Tweens::NewSequence();
    s->Append(platform::DOScale(t, target * factor, first));
    s->Append(platform::DOScale(t, target, second));
    s->SetTarget(t);
}

// Fades a canvas group or a graphic out over `time`, while it lives.
template <typename T>
void FadeOut(T* target, float time) {
    // Both lambdas hold a Ref rather than the raw pointer, because the object can be destroyed
    // before the fade ends; the tween then reads 0 and writes nothing.
    platform::Ref<T> ref = target;
    platform::Tweens::To<float>([ref] { return ref ? ref->alpha() : 0.0f; },
                                [ref](float a) {
                                    if (ref) ref->set_alpha(a);
                                },
                                0.0f, time)
        ->SetTarget(target);
}
}  // namespace

void BallTweenManage::PlayExpandAnim(platform::Transform* t, platform::Vec3 targetScale) {
    ScalePulse(t, targetScale, 1.3f, 0.12f, 0.07f);
}

void BallTweenManage::PlayerShrinkAnim(platform::Transform* t, platform::Vec3 targetScale) {
    ScalePulse(t, targetScale, 0.8f, 0.08f, 0.05f);
}

platform::Tween* BallTweenManage::PlayHintTextAnim(platform::Transform* t, float time) {
    auto* rect = dynamic_cast<platform::RectTransform*>(t);
    if (!rect) return nullptr;
    platform::Vec2 p = rect->anchoredPosition();
    p.y += 50;
    rect->set_anchoredPosition(p);
    // The end is counted from the raised position: a text at y 10 is set to 60 and moves to 160.
    platform::Tween* move = platform::DOAnchorPosY(rect, p.y + 100, time);
    if (auto* group = t->gameObject()->GetComponent<platform::CanvasGroup>())
        FadeOut(group, time);
    else if (auto* graphic = t->gameObject()->GetComponent<platform::Graphic>())
        FadeOut(graphic, time);
    return move;
}

platform::Tween* BallTweenManage::PlayGameSceneGoldAnim(platform::Transform* t) {
    return t ? platform::DOLocalMoveY(t, t->localPosition().y + 3, 2.5f) : nullptr;
}

platform::Sequence* BallTweenManage::PlayUIAddGoldAnim(
    platform::Transform* t, const std::vector<platform::Vec3>& targetPoss,
    platform::Transform* targetTran) {
    if (!t || !targetTran) return nullptr;
    platform::Vec3 end = targetTran->position();
    platform::Ref<platform::Transform> target = targetTran;
    platform::Sequence* last = nullptr;
    float lastDelay = -1;
    // Surplus coins or surplus points are left out, and with neither the result is null.
    int count = std::min(t->childCount(), static_cast<int>(targetPoss.size()));
    for (int i = 0; i < count; ++i) {
        platform::Transform* coin = t->GetChild(i);
        // The one random value sets both the second leg and the shrink. With d = 0.5 the coin
        // spreads until 0.4 s and lands at 0.9 s, while its shrink runs from 0.85 s to 1.05 s,
        // outside the returned sequence.
        float d = platform::Random::Range(0.1f, 0.7f);
        platform::DOScale(coin, 0.0f, 0.2f)->SetDelay(d + 0.35f);
        platform::Sequence* s = platform::Tweens::NewSequence();
        s->Append(platform::DOMove(coin, targetPoss[i], 0.4f));
        s->Append(platform::DOMove(coin, end, d));
        s->SetTarget(coin);
        s->OnComplete([target] {
            if (target) PlayUIGoldScaleAnim(target.get());
        });
        // The spread leg takes 0.4 s for each coin, so the largest d marks the sequence that ends
        // last.
        if (d > lastDelay) {
            lastDelay = d;
            last = s;
        }
    }
    return last;
}

void BallTweenManage::PlayUIGoldScaleAnim(platform::Transform* goldTran) {
    if (BallGameManage* hub = FindBallGameManage())
        if (BallAudioSourceManage* audio = hub->audioSourceManage())
            audio->PlayAudio(AudioSourceEnum::gold, false);
    ScalePulse(goldTran, platform::Vec3::one(), 0.7f, 0.03f, 0.01f);
}

}  // namespace Korvo::Rondafel
