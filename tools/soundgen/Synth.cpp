/*
 * Turns voices into samples and samples into WAV files. For each sample, Note works out the
 * frequency, advances the phase, shapes the level, filters the oscillator's output and mixes the
 * result into a Buffer. Echo and Normalize then work on the whole buffer, and WriteWav converts it
 * to 16-bit. Noise voices draw on one generator shared by the whole program, so their samples
 * depend on what was rendered before them.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// A fixed-seed generator: the same noise on every build.
uint32_t& NoiseState() {
    // Must never be zero: the shifts and xors in NextNoise would then return zero for good.
    static uint32_t state = 0x1234567u;
    return state;
}
float NextNoise() {
    uint32_t& x = NoiseState();
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<float>(x) / 2147483648.0f - 1.0f;
}

float Osc(Wave w, float phase, float duty) {
    // Phase is counted in cycles, so only its fraction matters: 2.25 and 0.25 give the same
    // sample.
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Square:
            return p < duty ? 1.0f : -1.0f;
        case Wave::Triangle:
            return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Saw:
            return 2 * p - 1;
        case Wave::Noise:
            return NextNoise();
    }
    return 0;
}
}  // namespace

void Buffer::Add(long i, float v) {
    long n = static_cast<long>(s.size());
    if (n == 0) return;
    // The double modulo also brings negative positions into range: with n = 10, -3 becomes 7.
    // Without wrap, a tail that runs past the end is cut off.
    if (wrap)
        i = ((i % n) + n) % n;
    else if (i < 0 || i >= n)
        return;
    s[static_cast<size_t>(i)] += v;
}

float Buffer::Peak() const {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

void Buffer::Normalize(float peak) {
    float p = Peak();
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (p <= 0) return;
    for (float& v : s)
        v *= peak / p;
}

void Buffer::Echo(float delaySeconds, float feedback) {
    long d = static_cast<long>(delaySeconds * kRate);
    long n = static_cast<long>(s.size());
    if (d <= 0 || d >= n) return;
    // Each sample is rebuilt from this dry copy, so the second pass replaces the first instead of
    // adding the echo twice.
    std::vector<float> dry = s;
    // Twice round a loop so the echoes of its end reach its start.
    int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (long i = 0; i < n; ++i) {
            long from = i - d;
            if (from < 0) {
                if (!wrap) continue;
                from += n;
            }
            // Reads samples this pass has already updated, so echoes repeat: at feedback 0.25, a
            // lone 1 returns as 0.25, then 0.0625.
            s[static_cast<size_t>(i)] =
                dry[static_cast<size_t>(i)] + feedback * s[static_cast<size_t>(from)];
        }
}

float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

void Note(Buffer& b, float start, float seconds, const Voice& v) {
    long first = static_cast<long>(start * kRate);
    long held = static_cast<long>(seconds * kRate);
    long total = held + static_cast<long>(v.release * kRate);
    double phase = 0;
    float lp = 0;
    // An alpha of 1 makes lp equal the input, which turns the filter off.
    float alpha = v.lowpass > 0 ? 1.0f - std::exp(-kTwoPi * v.lowpass / kRate) : 1.0f;
    for (long i = 0; i < total; ++i) {
        float t = static_cast<float>(i) / kRate;
        float through = seconds > 0 ? std::min(t / seconds, 1.0f) : 1.0f;
        // Glides evenly in pitch, not in hertz: from 140 to 45 the midpoint is about 79 Hz.
        // Gliding voices need both ends above zero.
        float f = v.f0 == v.f1 ? v.f0 : v.f0 * std::pow(v.f1 / v.f0, through);
        if (v.vibrato > 0) f *= std::pow(2.0f, v.vibrato / 12.0f * std::sin(kTwoPi * 5.5f * t));
        // Summing the phase keeps the wave unbroken while the frequency changes.
        phase += f / kRate;
        float env;
        if (t < v.attack)
            env = t / v.attack;
        else
            env =
                v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / std::max(v.decay, 1e-4f));
        // A straight fade from the held level to silence. With no release the loop ends at held
        // and this never runs.
        if (i >= held) {
            float r = static_cast<float>(i - held) / std::max(v.release * kRate, 1.0f);
            env *= 1 - r;
        }
        float x = Osc(v.wave, static_cast<float>(phase), v.duty);
        lp += alpha * (x - lp);
        b.Add(first + i, lp * env * v.gain);
    }
}

bool WriteWav(const std::string& path, const Buffer& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // 36 is the rest of the header after this field: 4 for WAVE, 24 for the format chunk, 8 for
    // the data chunk's head.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float v : b.s) {
        // Clamping first keeps loud samples from overflowing the 16-bit range.
        auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        std::fwrite(&q, 2, 1, f);
    }
    bool ok = std::fflush(f) == 0;
    // fclose comes first in the test so the file is closed even when the flush failed.
    return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
