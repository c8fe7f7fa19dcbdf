// The limiter at the end of the mix: quiet sound passes untouched (only delayed), a sum far
// past full scale comes out under the ceiling and still loud, and the gain comes back once
// the loud part is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/MixLimiter.h"

using platform::MixLimiter;

namespace {

constexpr int kRate = 44100;

// Stereo frames of a sine of amplitude `level` (several voices summed).
std::vector<float> Sine(float level, float seconds, float hz = 440) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        float v = level * std::sin(2 * 3.14159265f * hz * static_cast<float>(f) / kRate);
        s[2 * f] = s[2 * f + 1] = v;
    }
    return s;
}

float Peak(const std::vector<float>& s, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < s.size(); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(MixLimiterTest, QuietSoundPassesOnlyDelayed) {
    MixLimiter limiter(2, kRate);
    std::vector<float> in = Sine(0.5f, 0.2f), out = in;
    limiter.Process(out.data(), static_cast<int>(out.size() / 2));
    for (size_t i = 2 * MixLimiter::kLookahead; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], in[i - 2 * MixLimiter::kLookahead]) << i;
}

TEST(MixLimiterTest, ASumFarPastFullScaleStaysUnderTheCeilingAndLoud) {
    MixLimiter limiter(2, kRate);
    EXPECT_NEAR(20 * std::log10(limiter.ceiling()), MixLimiter::kCeilingDb, 1e-3f);
    // Twenty coins at once: four times full scale, fed in device-sized buffers.
    std::vector<float> s = Sine(4, 0.5f, 1200);
    for (size_t at = 0; at < s.size(); at += 2048)
        limiter.Process(s.data() + at, static_cast<int>(std::min<size_t>(2048, s.size() - at) / 2));
    EXPECT_LE(Peak(s), limiter.ceiling());
    EXPECT_GT(Peak(s, s.size() / 2), 0.9f * limiter.ceiling()) << "limited, not silenced";
}

TEST(MixLimiterTest, TheGainComesBackAfterTheLoudPart) {
    MixLimiter limiter(2, kRate);
    std::vector<float> loud = Sine(3, 0.3f), quiet = Sine(0.5f, 0.6f);
    limiter.Process(loud.data(), static_cast<int>(loud.size() / 2));
    limiter.Process(quiet.data(), static_cast<int>(quiet.size() / 2));
    // Half a second after the loud part the quiet sine is back at its own level.
    EXPECT_NEAR(Peak(quiet, quiet.size() * 5 / 6), 0.5f, 0.01f);
}

}  // namespace
