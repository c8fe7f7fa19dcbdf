#pragma once
// The character animations; each member's name is also its animator state's name.

namespace Korvo::Rondafel {

enum class AnimatorEnum {
    Hit_Behind = 0,
    Hit_Front = 1,
    Hit_Left = 2,
    Hit_Right = 3,
    Idle = 4,
    Fallow = 5,
    Win = 6,
    Lose = 7,
    Right = 8,
    Left = 9,
    Idle2 = 10,
};

inline constexpr int kAnimatorEnumCount = 11;

}  // namespace Korvo::Rondafel
