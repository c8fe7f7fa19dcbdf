#pragma once
// Easing curves: map a tween's linear progress 0..1 to the eased progress (Back and
// Elastic overshoot). Values are stable: templates name them by number.
#include <functional>

namespace platform {

enum class Ease {
    Unset = 0,  // the default ease (OutQuad)
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A custom curve (an authored animation curve): progress 0..1 to eased progress.
using EaseFunction = std::function<float(float)>;

float Evaluate(Ease ease, float t);

}  // namespace platform
