#pragma once
// Tweens of transforms, rectangles and UI graphics, with the target as the tween's target
// (so DOKill(t) / DOComplete(t) find them). Graphics plug in through IFadeTarget and
// IFillTarget: a CanvasGroup, Text or Image implements alpha()/set_alpha() (and an Image
// fillAmount()/set_fillAmount()), and DOFade / DOFillAmount drive it.
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace platform {

enum class RotateMode {
    Fast = 0,           // the shortest way to the end rotation
    FastBeyond360 = 1,  // through the Euler angles, full turns included
    WorldAxisAdd = 2,   // adds the Euler angles as a rotation about the world axes
    LocalAxisAdd = 3,   // adds the Euler angles as a rotation about the object's own axes
};

class IFadeTarget {
public:
    virtual ~IFadeTarget() = default;
    virtual float alpha() const = 0;
    virtual void set_alpha(float alpha) = 0;
};

class IFillTarget {
public:
    virtual ~IFillTarget() = default;
    virtual float fillAmount() const = 0;
    virtual void set_fillAmount(float amount) = 0;
};

Tweener<Vec3>* DOMove(Transform* t, Vec3 end, float duration);
Tweener<float>* DOMoveX(Transform* t, float end, float duration);
Tweener<float>* DOMoveY(Transform* t, float end, float duration);
Tweener<float>* DOMoveZ(Transform* t, float end, float duration);
Tweener<Vec3>* DOLocalMove(Transform* t, Vec3 end, float duration);
Tweener<float>* DOLocalMoveX(Transform* t, float end, float duration);
Tweener<float>* DOLocalMoveY(Transform* t, float end, float duration);
Tweener<float>* DOLocalMoveZ(Transform* t, float end, float duration);
// Euler angles in degrees.
Tween* DORotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween* DOLocalRotate(Transform* t, Vec3 endEuler, float duration,
                     RotateMode mode = RotateMode::Fast);
Tween* DORotateQuaternion(Transform* t, Quat end, float duration);
Tweener<Vec3>* DOScale(Transform* t, Vec3 end, float duration);
Tweener<Vec3>* DOScale(Transform* t, float end, float duration);
Tweener<Vec2>* DOAnchorPos(RectTransform* t, Vec2 end, float duration);
Tweener<float>* DOAnchorPosX(RectTransform* t, float end, float duration);
Tweener<float>* DOAnchorPosY(RectTransform* t, float end, float duration);
Tweener<Vec3>* DOAnchorPos3D(RectTransform* t, Vec3 end, float duration);
Tweener<Vec2>* DOSizeDelta(RectTransform* t, Vec2 end, float duration);
Tweener<float>* DOFade(IFadeTarget* target, float end, float duration);
Tweener<float>* DOFillAmount(IFillTarget* target, float end, float duration);

// Kill / complete / pause / play every tween of a target; the count affected.
template <typename T>
int DOKill(T* target, bool complete = false) {
    return Tweens::Kill(TweenKey(target), complete);
}
template <typename T>
int DOComplete(T* target) {
    return Tweens::Complete(TweenKey(target));
}
template <typename T>
int DOPause(T* target) {
    return Tweens::Pause(TweenKey(target));
}
template <typename T>
int DOPlay(T* target) {
    return Tweens::Play(TweenKey(target));
}

}  // namespace platform
