#pragma once
// Arithmetic on stored counters and balances that stops at the ends of int instead of
// overflowing: an edited or old save may hold any value, and a balance at its maximum stays
// there rather than wrapping to a debt.
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// `value` clamped into int; NaN reads as 0.
constexpr int SaturateInt(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int SaturateInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

constexpr int SaturatingAdd(int a, long long b) {
    // Every int plus any int fits in long long; a larger b is clamped first.
    constexpr long long kIntSpan = 1LL << 33;
    if (b > kIntSpan) b = kIntSpan;
    if (b < -kIntSpan) b = -kIntSpan;
    return SaturateInt(static_cast<long long>(a) + b);
}

}  // namespace platform
