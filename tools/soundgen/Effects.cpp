#include <cmath>

#include "Sounds.h"

namespace soundgen {

namespace {

// Effects peak below full scale so several of them and the music can sound together.
constexpr float kEffectPeak = 0.5f;

Voice Tone(Wave w, float f, float gain, float decay, float release = 0.03f) {
    Voice v;
    v.wave = w;
    v.f0 = v.f1 = f;
    v.gain = gain;
    v.decay = decay;
    v.release = release;
    return v;
}

Voice Glide(Wave w, float from, float to, float gain, float decay) {
    Voice v = Tone(w, from, gain, decay);
    v.f1 = to;
    return v;
}

Voice Noise(float gain, float decay, float lowpass) {
    Voice v = Tone(Wave::Noise, 1, gain, decay);
    v.lowpass = lowpass;
    return v;
}

Buffer Done(Buffer b) {
    b.Normalize(kEffectPeak);
    return b;
}

// A rising major arpeggio with a punch: the player knocked a ball out.
Buffer Kill() {
    Buffer b(0.7f);
    Note(b, 0, 0.12f, Glide(Wave::Sine, 180, 45, 0.9f, 0.08f));
    int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Voice v = Tone(Wave::Square, Midi(notes[i]), 0.22f, 0.12f);
        v.duty = 0.25f;
        Note(b, 0.06f * i, 0.09f, v);
        Note(b, 0.06f * i, 0.09f, Tone(Wave::Triangle, Midi(notes[i] + 12), 0.25f, 0.15f));
    }
    Voice ring = Tone(Wave::Triangle, Midi(88), 0.35f, 0.25f, 0.1f);
    Note(b, 0.24f, 0.3f, ring);
    return Done(b);
}

// A short fanfare ending on a held major chord.
Buffer Win() {
    Buffer b(2.0f);
    struct N {
        float at, len;
        int note;
    } melody[] = {{0, 0.14f, 67},    {0.15f, 0.14f, 72}, {0.3f, 0.14f, 76},
                  {0.45f, 0.3f, 79}, {0.8f, 0.14f, 76},  {0.95f, 0.8f, 84}};
    for (auto& n : melody) {
        Voice lead = Tone(Wave::Square, Midi(n.note), 0.2f, 0.5f, 0.08f);
        lead.duty = 0.3f;
        lead.sustain = 0.5f;
        lead.vibrato = n.len > 0.5f ? 0.15f : 0;
        lead.lowpass = 5000;
        Note(b, n.at, n.len, lead);
        Note(b, n.at, n.len, Tone(Wave::Triangle, Midi(n.note - 12), 0.3f, 0.6f, 0.08f));
    }
    for (int note : {60, 64, 67, 72}) {
        Voice pad = Tone(Wave::Triangle, Midi(note), 0.18f, 0.9f, 0.3f);
        pad.sustain = 0.4f;
        Note(b, 0.95f, 0.7f, pad);
    }
    b.Echo(0.18f, 0.25f);
    return Done(b);
}

// A dull body thump with a slap of noise: the player's ball was struck.
Buffer Collder() {
    Buffer b(0.3f);
    Note(b, 0, 0.16f, Glide(Wave::Sine, 160, 55, 1.0f, 0.07f));
    Note(b, 0, 0.05f, Noise(0.5f, 0.02f, 2500));
    Note(b, 0.005f, 0.08f, Glide(Wave::Triangle, 420, 200, 0.25f, 0.03f));
    return Done(b);
}

// Two "ready" beeps and a higher, longer "go" as the balls are released.
Buffer ReadyGo() {
    Buffer b(1.6f);
    for (float at : {0.0f, 0.45f}) {
        Voice beep = Tone(Wave::Square, Midi(69), 0.35f, 0.3f, 0.02f);
        beep.sustain = 0.6f;
        beep.lowpass = 4000;
        Note(b, at, 0.14f, beep);
    }
    Voice go = Tone(Wave::Square, Midi(81), 0.35f, 0.4f, 0.1f);
    go.sustain = 0.6f;
    go.lowpass = 5000;
    Note(b, 0.9f, 0.45f, go);
    Note(b, 0.9f, 0.45f, Tone(Wave::Triangle, Midi(69), 0.4f, 0.5f, 0.1f));
    return Done(b);
}

// A splash of filtered noise with bubbles falling in pitch.
Buffer Water() {
    Buffer b(1.1f);
    Note(b, 0, 0.08f, Glide(Wave::Sine, 120, 50, 0.6f, 0.06f));
    Note(b, 0, 0.5f, Noise(0.6f, 0.18f, 1800));
    Note(b, 0.02f, 0.3f, Noise(0.25f, 0.1f, 6000));
    float at = 0.12f;
    for (int i = 0; i < 7; ++i) {
        float f = 900 - 90.0f * i + 60.0f * static_cast<float>(i % 3);
        Note(b, at, 0.06f, Glide(Wave::Sine, f, f * 1.6f, 0.22f, 0.03f));
        at += 0.07f + 0.02f * static_cast<float>(i % 2);
    }
    return Done(b);
}

// A low rumble under hissing, crackling embers.
Buffer Magma() {
    Buffer b(1.2f);
    Voice rumble = Glide(Wave::Triangle, 70, 45, 0.7f, 0.5f);
    rumble.lowpass = 300;
    Note(b, 0, 0.9f, rumble);
    Note(b, 0, 0.9f, Noise(0.3f, 0.4f, 7000));
    for (int i = 0; i < 14; ++i) {
        float at =
            0.03f + 0.061f * static_cast<float>(i) + 0.013f * static_cast<float>((i * 7) % 5);
        Note(b, at, 0.008f, Noise(0.5f, 0.006f, 9000));
    }
    return Done(b);
}

// A whoosh rising then falling: the ball is launched.
Buffer Fly() {
    Buffer b(0.7f);
    for (int k = 0; k < 6; ++k) {
        float cut = 400.0f + 500.0f * static_cast<float>(k < 3 ? k : 5 - k);
        Voice air = Noise(0.35f, 0.2f, cut);
        air.attack = 0.03f;
        air.sustain = 0.6f;
        Note(b, 0.09f * k, 0.12f, air);
    }
    Voice glide = Glide(Wave::Sine, 300, 900, 0.3f, 0.4f);
    glide.sustain = 0.4f;
    Note(b, 0, 0.45f, glide);
    return Done(b);
}

// A crisp, short click.
Buffer Button() {
    Buffer b(0.1f);
    Note(b, 0, 0.03f, Tone(Wave::Sine, 1250, 0.8f, 0.015f, 0.01f));
    Note(b, 0, 0.01f, Tone(Wave::Triangle, 2500, 0.3f, 0.006f, 0.005f));
    return Done(b);
}

// A soft rolling purr that loops.
Buffer Move() {
    Buffer b(0.5f, true);
    Voice purr = Tone(Wave::Square, 82, 0.4f, 1.0f, 0.0f);
    purr.sustain = 1;
    purr.lowpass = 350;
    purr.attack = 0.0001f;
    Note(b, 0, 0.5f, purr);
    return Done(b);
}

// A zoom: a buzzing glide upward with a breath of air.
Buffer Sprint() {
    Buffer b(0.5f);
    Voice zoom = Glide(Wave::Saw, 180, 720, 0.35f, 0.3f);
    zoom.lowpass = 2500;
    zoom.vibrato = 0.3f;
    Note(b, 0, 0.35f, zoom);
    Voice air = Noise(0.2f, 0.15f, 3000);
    air.attack = 0.05f;
    Note(b, 0, 0.3f, air);
    return Done(b);
}

// The coin: two bright pings a fourth apart.
Buffer Gold() {
    Buffer b(0.45f);
    Voice first = Tone(Wave::Square, Midi(83), 0.3f, 0.05f, 0.01f);
    first.duty = 0.25f;
    Note(b, 0, 0.06f, first);
    Voice second = Tone(Wave::Square, Midi(88), 0.3f, 0.12f, 0.05f);
    second.duty = 0.25f;
    Note(b, 0.06f, 0.3f, second);
    Note(b, 0.06f, 0.3f, Tone(Wave::Sine, Midi(100), 0.2f, 0.08f, 0.05f));
    return Done(b);
}

}  // namespace

std::vector<Clip> Effects() {
    return {{"kill", Kill},   {"win", Win},       {"collder", Collder}, {"readyGo", ReadyGo},
            {"water", Water}, {"magma", Magma},   {"fly", Fly},         {"button", Button},
            {"move", Move},   {"sprint", Sprint}, {"gold", Gold}};
}

}  // namespace soundgen
