#pragma once
// A tiny synthesiser for the game's sounds: oscillators, envelopes, a filter, mixing into
// mono float buffers, and 16-bit WAV output.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

struct Buffer {
    std::vector<float> s;
    // When set, writes past the end wrap to the start: a music loop whose last notes ring
    // into its first bar, so it repeats without a seam.
    bool wrap = false;

    explicit Buffer(float seconds, bool wrapAround = false)
        : s(static_cast<size_t>(seconds * kRate), 0.0f), wrap(wrapAround) {}
    size_t size() const { return s.size(); }
    void Add(long i, float v);
    // Scales the whole buffer so its loudest sample is `peak`.
    void Normalize(float peak);
    // Echo `delaySeconds` later at `feedback`, wrapping for loops.
    void Echo(float delaySeconds, float feedback);
    float Peak() const;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice: a wave whose frequency glides from `f0` to `f1` over the note, with an
// attack-decay envelope (attack, then exponential decay toward `sustain`, released at the
// note's end over `release`).
struct Voice {
    Wave wave = Wave::Sine;
    float f0 = 440, f1 = 440;
    float duty = 0.5f;  // square
    float gain = 1;
    float attack = 0.005f;  // seconds
    float decay = 0.2f;     // time constant of the fall toward sustain
    float sustain = 0;      // level held after the decay
    float release = 0.05f;  // fade after the note's length
    float vibrato = 0;      // depth in semitones at 5.5 Hz
    float lowpass = 0;      // one-pole cut-off in Hz; 0 is none
};

// Renders `v` for `seconds` (plus its release) into `b` from `start` seconds on.
void Note(Buffer& b, float start, float seconds, const Voice& v);
float Midi(int note);  // equal temperament, A4 = 69 = 440 Hz

bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace soundgen
