/*
 * Builds the tweens behind the shortcut calls. Each shortcut supplies a getter, a setter, an end
 * value and a duration; Make registers the tween through Tweens::To and ties it to its target, so
 * that control by target finds it. Single position coordinates pass through MoveAxis first, and
 * rotations through MakeRotation, which tweens a plain progress and rebuilds the quaternion from a
 * captured start. The returned pointer does not own the tween: the tween system holds it until it
 * ends or a sequence takes it.
 */
#include "platform/tween/TweenShortcuts.h"

#include <memory>

namespace platform {
namespace {

// A tween of `target` whose setter stops touching it once it is destroyed (a tween inside
// a sequence outlives its target until the sequence notices).
template <typename Target>
Object* ObjectOf(Target* t) {
    // Settled at compile time for types derived from Object. For the rest the cast gives null when
    // the target is no Object, and Make then treats it as untracked.
    if constexpr (std::is_base_of_v<Object, Target>)
        return t;
    else
        return dynamic_cast<Object*>(t);  // a graphic implementing IFadeTarget
}

template <typename T, typename Target, typename Get, typename Set>
Tweener<T>* Make(Target* target, Get get, Set set, T end, float duration) {
    // Looked up once here, because the setter must not cast a target that may be gone by then.
    Object* object = ObjectOf(target);
    Ref<Object> ref(object);
    // An empty ref alone cannot tell a destroyed Object from a target that never was one; this
    // flag keeps the second kind being written.
    bool tracked = object != nullptr;
    auto* tw = Tweens::To<T>([target, get] { return get(target); },
                             [target, set, ref, tracked](T v) {
                                 // An untracked target is written on every call, so its owner must
                                 // keep it alive as long as the tween can run.
                                 if (!tracked || ref) set(target, v);
                             },
                             end, duration);
    // The key must match what TweenKey gives for the same target. An interface pointer and the
    // Object pointer of one graphic can differ in address, so the Object is used whenever there is
    // one.
    if (tracked)
        tw->SetTarget(object);
    else
        tw->SetTargetKey(target);
    return tw;
}

// Rotations tween a progress 0..1 and build the rotation from the start read at startup.
template <typename Get, typename Set, typename Blend>
Tween* MakeRotation(Transform* t, Get get, Set set, Blend blend, float duration) {
    // Getter and setter are separate closures but need the same start value, so they share one
    // heap slot. The getter fills it and the setter only reads it, so the getter has to run first.
    auto start = std::make_shared<Quat>();
    return Make<float>(
        t,
        [start, get](Transform* x) {
            *start = get(x);
            return 0.0f;
        },
        [start, set, blend](Transform* x, float p) { set(x, blend(*start, p)); }, 1.0f, duration);
}

// Works per angle without wrapping: from 10 to 370 the midpoint is 190, which keeps the full turn,
// and from 350 to 10 it is 180, the long way round.
Vec3 LerpEuler(Vec3 a, Vec3 b, float p) {
    return a + (b - a) * p;
}

// The mode picks only how start and progress combine; `get` and `set` decide whether that happens
// in world or local space.
template <typename Get, typename Set>
Tween* Rotate(Transform* t, Vec3 end, float duration, RotateMode mode, Get get, Set set) {
    switch (mode) {
        // With a start of 0 and an end of 720, progress 0.25 gives 180 degrees. The start angles
        // are read out of a quaternion, so they carry no earlier full turns.
        case RotateMode::FastBeyond360:
            return MakeRotation(
                t, get, set,
                [end](Quat s, float p) { return Quat::Euler(LerpEuler(s.eulerAngles(), end, p)); },
                duration);
        // Here `end` is an amount to add, not a destination: 90 degrees at progress 0.5 turns the
        // start by a further 45. The offset stands on the left, so it turns about the axes of the
        // space `get` and `set` use, which for DOLocalRotate is the parent's.
        case RotateMode::WorldAxisAdd:
            return MakeRotation(
                t, get, set, [end](Quat s, float p) { return Quat::Euler(end * p) * s; }, duration);
        // The same offset on the right-hand side, which makes it turn about the object's own axes.
        // Quaternion products do not commute, so the order is the whole difference between the two
        // modes.
        case RotateMode::LocalAxisAdd:
            return MakeRotation(
                t, get, set, [end](Quat s, float p) { return s * Quat::Euler(end * p); }, duration);
        // Leaves the switch for the code below, as does a value outside the enum.
        case RotateMode::Fast:
            break;
    }
    // A quaternion holds an orientation, not a number of turns, so an end of 370 degrees is
    // reached as 10.
    Quat target = Quat::Euler(end);
    return MakeRotation(
        t, get, set, [target](Quat s, float p) { return Quat::Slerp(s, target, p); }, duration);
}

Quat WorldRot(Transform* t) {
    return t->rotation();
}
void SetWorldRot(Transform* t, Quat q) {
    t->set_rotation(q);
}
Quat LocalRot(Transform* t) {
    return t->localRotation();
}
void SetLocalRot(Transform* t, Quat q) {
    t->set_localRotation(q);
}

// One coordinate of the world or local position.
Tweener<float>* MoveAxis(Transform* t, int axis, bool local, float end, float d) {
    auto read = [local](Transform* x) { return local ? x->localPosition() : x->position(); };
    return Make<float>(
        t, [read, axis](Transform* x) { return read(x)[axis]; },
        [read, axis, local](Transform* x, float v) {
            // Read afresh on each write so that only one coordinate changes; tweens of x and y on
            // the same transform can then run together.
            Vec3 p = read(x);
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            local ? x->set_localPosition(p) : x->set_position(p);
        },
        end, d);
}

}  // namespace

Tweener<Vec3>* DOMove(Transform* t, Vec3 end, float d) {
    return Make<Vec3>(
        t, [](Transform* x) { return x->position(); },
        [](Transform* x, Vec3 v) { x->set_position(v); }, end, d);
}

Tweener<float>* DOMoveX(Transform* t, float end, float d) {
    return MoveAxis(t, 0, false, end, d);
}
Tweener<float>* DOMoveY(Transform* t, float end, float d) {
    return MoveAxis(t, 1, false, end, d);
}
Tweener<float>* DOMoveZ(Transform* t, float end, float d) {
    return MoveAxis(t, 2, false, end, d);
}

Tweener<Vec3>* DOLocalMove(Transform* t, Vec3 end, float d) {
    return Make<Vec3>(
        t, [](Transform* x) { return x->localPosition(); },
        [](Transform* x, Vec3 v) { x->set_localPosition(v); }, end, d);
}

Tweener<float>* DOLocalMoveX(Transform* t, float end, float d) {
    return MoveAxis(t, 0, true, end, d);
}
Tweener<float>* DOLocalMoveY(Transform* t, float end, float d) {
    return MoveAxis(t, 1, true, end, d);
}
Tweener<float>* DOLocalMoveZ(Transform* t, float end, float d) {
    return MoveAxis(t, 2, true, end, d);
}

Tween* DORotate(Transform* t, Vec3 end, float d, RotateMode mode) {
    return Rotate(t, end, d, mode, WorldRot, SetWorldRot);
}

Tween* DOLocalRotate(Transform* t, Vec3 end, float d, RotateMode mode) {
    return Rotate(t, end, d, mode, LocalRot, SetLocalRot);
}

// Blends as RotateMode::Fast does, but takes the end orientation directly, without a trip through
// Euler angles.
Tween* DORotateQuaternion(Transform* t, Quat end, float d) {
    return MakeRotation(
        t, WorldRot, SetWorldRot, [end](Quat s, float p) { return Quat::Slerp(s, end, p); }, d);
}

Tweener<Vec3>* DOScale(Transform* t, Vec3 end, float d) {
    return Make<Vec3>(
        t, [](Transform* x) { return x->localScale(); },
        [](Transform* x, Vec3 v) { x->set_localScale(v); }, end, d);
}

Tweener<Vec3>* DOScale(Transform* t, float end, float d) {
    return DOScale(t, Vec3{end, end, end}, d);
}

Tweener<Vec2>* DOAnchorPos(RectTransform* t, Vec2 end, float d) {
    return Make<Vec2>(
        t, [](RectTransform* x) { return x->anchoredPosition(); },
        [](RectTransform* x, Vec2 v) { x->set_anchoredPosition(v); }, end, d);
}

Tweener<float>* DOAnchorPosX(RectTransform* t, float end, float d) {
    return Make<float>(
        t, [](RectTransform* x) { return x->anchoredPosition().x; },
        [](RectTransform* x, float v) {
            // Takes the current y at each step, so a DOAnchorPosY running on the same rectangle is
            // not undone.
            x->set_anchoredPosition({v, x->anchoredPosition().y});
        },
        end, d);
}

Tweener<float>* DOAnchorPosY(RectTransform* t, float end, float d) {
    return Make<float>(
        t, [](RectTransform* x) { return x->anchoredPosition().y; },
        [](RectTransform* x, float v) {
            x->set_anchoredPosition({x->anchoredPosition().x, v});
        },
        end, d);
}

Tweener<Vec3>* DOAnchorPos3D(RectTransform* t, Vec3 end, float d) {
    return Make<Vec3>(
        t, [](RectTransform* x) { return x->anchoredPosition3D(); },
        [](RectTransform* x, Vec3 v) { x->set_anchoredPosition3D(v); }, end, d);
}

Tweener<Vec2>* DOSizeDelta(RectTransform* t, Vec2 end, float d) {
    return Make<Vec2>(
        t, [](RectTransform* x) { return x->sizeDelta; },
        [](RectTransform* x, Vec2 v) { x->sizeDelta = v; }, end, d);
}

Tweener<float>* DOFade(IFadeTarget* target, float end, float d) {
    return Make<float>(
        target, [](IFadeTarget* x) { return x->alpha(); },
        [](IFadeTarget* x, float v) { x->set_alpha(v); }, end, d);
}

Tweener<float>* DOFillAmount(IFillTarget* target, float end, float d) {
    return Make<float>(
        target, [](IFillTarget* x) { return x->fillAmount(); },
        [](IFillTarget* x, float v) { x->set_fillAmount(v); }, end, d);
}

}  // namespace platform
