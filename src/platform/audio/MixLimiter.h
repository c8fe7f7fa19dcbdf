#pragma once
// The last stage of the mix: a look-ahead peak limiter that keeps the summed sounds under
// a ceiling below full scale, so many sounds at once grow dense instead of clipping. It
// reads a little ahead (a delay of kLookahead frames), lowers its gain smoothly before a
// peak arrives and lets it back up slowly afterwards. Runs on the audio device's thread;
// one instance serves one stream.
#include <array>
#include <vector>

namespace platform {

class MixLimiter {
public:
    static constexpr int kLookahead = 64;  // frames, about 1.5 ms at 44.1 kHz
    static constexpr float kCeilingDb = -1.5f;

    MixLimiter(int channels, int frequency);
    // Limits interleaved float samples in place.
    void Process(float* samples, int frames);
    float ceiling() const { return ceiling_; }
    int channels() const { return channels_; }

private:
    int channels_;
    float ceiling_;
    float attack_, release_;
    float gain_ = 1;
    // The delayed samples and, per frame of the look-ahead window, the gain it needs.
    std::vector<float> delay_;
    std::array<float, kLookahead> needed_{};
    int at_ = 0;
};

}  // namespace platform
