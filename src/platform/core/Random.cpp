/*
 * Draws integers, floats and points from one shared Mersenne Twister. It starts from a random
 * seed, and InitState restarts it for a repeatable run. The results depend on the number and order
 * of draws, so adding, dropping or swapping one shifts what follows in a seeded run.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace platform {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(std::random_device{}());
    return gen;
}
// Our own mappings: the standard distributions differ between library versions, and a
// seeded run must draw the same numbers on every build.
double Unit() {
    return Gen()() / 4294967295.0;
}  // [0, 1]
}  // namespace

std::mt19937& Random::generator() {
    return Gen();
}

void Random::InitState(uint32_t seed) {
    Gen().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales the 32-bit draw by the span and keeps the high half: for Range(0, 10), a draw of
    // 2147483648 gives 5.
    uint64_t r = (static_cast<uint64_t>(Gen()()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * Unit());
}

float Random::value() {
    return static_cast<float>(Unit());
}

Vec2 Random::insideUnitCircle() {
    float a = Range(0.0f, 2 * kPi);
    // The square root spreads points evenly over the area; a plain radius would crowd the center.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Vec3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2 * kPi);
    // Evenly spread z and angle cover the sphere evenly; max() guards the root against a negative
    // rounding result.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius, hence the cube root.
    return onUnitSphere() * std::cbrt(value());
}

}  // namespace platform
