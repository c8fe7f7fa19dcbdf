#pragma once
// The short scale, move and fade animations of the match and its screens, on the tweening
// package with its default easing. Times in seconds.
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Sequence;
class Transform;
class Tween;
}  // namespace platform

namespace Korvo::Rondafel {

class BallTweenManage {
public:
    // A ball grows after a kill: overshoots by 30 % and settles.
    static void PlayExpandAnim(platform::Transform* t, platform::Vec3 targetScale);
    // A struck ball dips to 80 % and settles.
    static void PlayerShrinkAnim(platform::Transform* t, platform::Vec3 targetScale);
    // A hint text jumps up 50, then floats up 100 more while it fades out over `time` (the
    // whole object through its canvas group when it has one, else its graphic). Returns the
    // move, null without a rectangle.
    static platform::Tween* PlayHintTextAnim(platform::Transform* t, float time);
    // The kill gold marker rises 3 units; null without a transform.
    static platform::Tween* PlayGameSceneGoldAnim(platform::Transform* t);
    // The coins (children of `t`) fly to their spread points, then to the gold counter;
    // returns the sequence that ends last so the caller can wait for the last coin.
    static platform::Sequence* PlayUIAddGoldAnim(platform::Transform* t,
                                                 const std::vector<platform::Vec3>& targetPoss,
                                                 platform::Transform* targetTran);
    // The gold counter's pulse as a coin arrives, with the gold sound.
    static void PlayUIGoldScaleAnim(platform::Transform* goldTran);
};

}  // namespace Korvo::Rondafel
