#include "platform/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

MixLimiter::MixLimiter(int channels, int frequency)
    : channels_(std::max(1, channels)),
      ceiling_(std::pow(10.0f, kCeilingDb / 20)),
      // Most of the way down within the look-ahead; back up over about 80 ms.
      attack_(1 - std::exp(-5.0f / kLookahead)),
      release_(1 - std::exp(-1.0f / (0.08f * static_cast<float>(std::max(1, frequency))))),
      delay_(static_cast<size_t>(kLookahead) * static_cast<size_t>(std::max(1, channels)), 0) {
    needed_.fill(1);
}

void MixLimiter::Process(float* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<size_t>(f) * static_cast<size_t>(channels_);
        float peak = 0;
        for (int c = 0; c < channels_; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        // The slot of the frame leaving now takes the one arriving; both count.
        float& slot = needed_[static_cast<size_t>(at_)];
        float leaving = slot;
        slot = peak > ceiling_ ? ceiling_ / peak : 1;
        float target = std::min(leaving, *std::min_element(needed_.begin(), needed_.end()));
        gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
        // Swap the frame for the one that came in kLookahead frames ago.
        float* late = delay_.data() + static_cast<size_t>(at_) * static_cast<size_t>(channels_);
        for (int c = 0; c < channels_; ++c) {
            float out = std::clamp(late[c] * gain_, -ceiling_, ceiling_);
            late[c] = frame[c];
            frame[c] = out;
        }
        at_ = (at_ + 1) % kLookahead;
    }
}

}  // namespace platform
