#pragma once
// The characters' animations by name, and the hit animation chosen by where the striker
// came from. Lives on the object "BallAnimatorManage" under the arena.
#include <map>
#include <string>

#include "game/arena/AnimatorEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Animator;
}

namespace Korvo::Rondafel {

class BallInput;

class BallAnimatorManage : public platform::Component {
public:
    std::map<AnimatorEnum, std::string> animHashDict;

    void Init();
    void PlayAnim(platform::Animator* animator, AnimatorEnum e);
    // By the striker's angle, lower bounds included: [0, 20) front, [20, 90) the side the
    // contact is on, [90, 180) behind, 180 and more nothing.
    void PlayHitAnim(BallInput* ballInput, platform::Animator* personAnimator,
                     platform::Vec3 clnPos, float clnAngle);

    static const char* Name(AnimatorEnum e);
    // The member named `name`; false for any other name.
    static bool FromName(const char* name, AnimatorEnum& out);
};

}  // namespace Korvo::Rondafel
