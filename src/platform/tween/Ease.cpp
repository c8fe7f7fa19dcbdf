/*
 * Turns linear progress into eased progress. Evaluate pins both ends, then picks a curve by enum
 * value. Apart from Linear, a family is written once and mirrored: Out and InOut derive their
 * forms from an "in" curve, while bounce starts from its out form. Nothing here keeps state, so a
 * result depends only on the arguments.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace platform {
namespace {

// The back curve reaches 1 at x = 1 whatever this value is; a larger one dips further below 0
// before that. At x = 0.5 the curve gives about -0.088.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1: at t = 1/d the first gives n / (d * d) = 1, and the
// second, shifted by 1.5/d, gives 0.25 + 0.75 = 1. Changing one shift or offset alone makes the
// curve jump.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In, Out and InOut from one "in" curve.
template <typename F>
float InOut(F in, float t) {
    // The halves meet at in(1) / 2 = 0.5. With a square curve, t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
template <typename F>
float Out(F in, float t) {
    return 1 - in(1 - t);
}

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
    // The power alone would give 1/1024 at x = 0, not 0.
    auto expo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); };
    // Needs x within -1..1, or the root is NaN; the early returns above ensure it.
    auto circ = [](float x) { return 1 - std::sqrt(1 - x * x); };
    auto back = [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; };
    auto elastic = [](float x) {
        if (x <= 0) return 0.0f;
        if (x >= 1) return 1.0f;
        return -std::pow(2.0f, 10 * x - 10) * std::sin((x * 10 - 10.75f) * (2 * kPi / 3));
    };
    auto bounce = [](float x) { return 1 - OutBounce(1 - x); };
    auto power = [](int n) { return [n](float x) { return Pow(x, n); }; };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return sine(t);
        case Ease::OutSine:
            return Out(sine, t);
        case Ease::InOutSine:
            return InOut(sine, t);
        case Ease::InQuad:
            return power(2)(t);
        case Ease::Unset:
        case Ease::OutQuad:
            return Out(power(2), t);
        case Ease::InOutQuad:
            return InOut(power(2), t);
        case Ease::InCubic:
            return power(3)(t);
        case Ease::OutCubic:
            return Out(power(3), t);
        case Ease::InOutCubic:
            return InOut(power(3), t);
        case Ease::InQuart:
            return power(4)(t);
        case Ease::OutQuart:
            return Out(power(4), t);
        case Ease::InOutQuart:
            return InOut(power(4), t);
        case Ease::InQuint:
            return power(5)(t);
        case Ease::OutQuint:
            return Out(power(5), t);
        case Ease::InOutQuint:
            return InOut(power(5), t);
        case Ease::InExpo:
            return expo(t);
        case Ease::OutExpo:
            return Out(expo, t);
        case Ease::InOutExpo:
            return InOut(expo, t);
        case Ease::InCirc:
            return circ(t);
        case Ease::OutCirc:
            return Out(circ, t);
        case Ease::InOutCirc:
            return InOut(circ, t);
        case Ease::InElastic:
            return elastic(t);
        case Ease::OutElastic:
            return Out(elastic, t);
        case Ease::InOutElastic:
            return InOut(elastic, t);
        case Ease::InBack:
            return back(t);
        case Ease::OutBack:
            return Out(back, t);
        case Ease::InOutBack:
            return InOut(back, t);
        case Ease::InBounce:
            return bounce(t);
        case Ease::OutBounce:
            // Called directly, since bounce is itself the mirror of OutBounce.
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(bounce, t);
    }
    // A number outside the enum eases linearly.
    return t;
}

}  // namespace platform
