/*
 * Maps animation members to state names and back, and plays them on a character's animator. Init
 * fills the dictionary from the name table; PlayHitAnim chooses a member from the strike and hands
 * it to PlayAnim, which does the lookup.
 */
#include "game/arena/BallAnimatorManage.h"

#include "game/arena/BallInput.h"
#include "game/arena/NameTable.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallAnimatorManage);

namespace {
// Indexed by the enum's value, so the order must follow AnimatorEnum: entry 5 is Fallow.
constexpr const char* kNames[kAnimatorEnumCount] = {
    "Hit_Behind", "Hit_Front", "Hit_Left", "Hit_Right", "Idle",  "Fallow",
    "Win",        "Lose",      "Right",    "Left",      "Idle2",
};
}  // namespace

const char* BallAnimatorManage::Name(AnimatorEnum e) {
    int i = static_cast<int>(e);
    return i >= 0 && i < kAnimatorEnumCount ? kNames[i] : "";
}

bool BallAnimatorManage::FromName(const char* name, AnimatorEnum& out) {
    int i = FindName(kNames, name);
    // On failure out keeps its old value.
    if (i < 0) return false;
    out = static_cast<AnimatorEnum>(i);
    return true;
}

void BallAnimatorManage::Init() {
    for (int i = 0; i < kAnimatorEnumCount; ++i)
        animHashDict[static_cast<AnimatorEnum>(i)] = kNames[i];
}

void BallAnimatorManage::PlayAnim(platform::Animator* animator, AnimatorEnum e) {
    if (!animator) return;
    auto it = animHashDict.find(e);
    // Before Init, or for a member missing from the dictionary, the fixed table supplies the name.
    animator->Play(it != animHashDict.end() ? it->second : Name(e));
}

void BallAnimatorManage::PlayHitAnim(BallInput* ballInput, platform::Animator* personAnimator,
                                     platform::Vec3 clnPos, float clnAngle) {
    if (clnAngle >= 180) return;
    if (clnAngle < 20) {
        PlayAnim(personAnimator, AnimatorEnum::Hit_Front);
    } else if (clnAngle < 90) {
        // The side is judged against the struck ball's own centre: a contact right of it
        // (greater world x) is a hit on its right.
        float referenceX = ballInput ? ballInput->transform()->position().x : 0;
        // With the ball at x 2 and the contact at x 3 this is a right hit; equal x counts as left.
        PlayAnim(personAnimator,
                 referenceX < clnPos.x ? AnimatorEnum::Hit_Right : AnimatorEnum::Hit_Left);
    } else {
        PlayAnim(personAnimator, AnimatorEnum::Hit_Behind);
    }
}

}  // namespace Korvo::Rondafel
