/*
 * Numbers nine effects from 0 without gaps; kEffectEnumCount must grow with them.
 */
#pragma once

namespace Korvo::Rondafel {

enum class EffectEnum {
    Birth = 0,
    Colloision = 1,
    Kill = 2,
    Water = 3,
    Magma = 4,
    Win = 5,
    Quickness = 6,
    Fireworks = 7,
    FallSmog = 8,
};

inline constexpr int kEffectEnumCount = 9;

}  // namespace Korvo::Rondafel
