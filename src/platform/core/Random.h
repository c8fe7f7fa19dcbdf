#pragma once
// The one seedable generator of the process: integers from half-open ranges, floats from
// closed ranges. A seeded headless run draws the same numbers every time.
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace platform {

class Random {
public:
    static void InitState(uint32_t seed);
    // [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vec2 insideUnitCircle();
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static std::mt19937& generator();
};

}  // namespace platform
