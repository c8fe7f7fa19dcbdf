/*
 * Composes two looping tunes from tables of chords and melody notes. Each tune fills a Song and
 * hands it to Render, which lays drums, bass and harmony bar by bar into one wrapping buffer, adds
 * the lead across the whole length, then applies echo and sets the level. The parts share no state
 * but that buffer and take their timing from Eighth, so a change of tempo moves them together.
 * Music returns the functions uncalled, so a tune is rendered only when its clip's make is called.
 */
#include <vector>

#include "Sounds.h"

namespace soundgen {

namespace {

// The music sits lower than the effects: they play over it.
constexpr float kMusicPeak = 0.3f;

// The melody's lengths should add up to eight times the number of chords: sixteen bars need 128
// eighths. A longer melody would wrap round and sound over the first bar, a shorter one would
// leave the end without a lead.
struct Song {
    float bpm;
    std::vector<std::vector<int>> chords;  // one chord (MIDI notes, root first) per bar
    // Lead line: (note or -1 for a rest, length in eighths), eight eighths per bar.
    std::vector<std::pair<int, int>> melody;
    bool driving;  // four-on-the-floor with sixteenth arpeggios (game) or a gentle groove (hall)
};

float Eighth(const Song& s) {
    return 30.0f / s.bpm;
}

void Drums(Buffer& b, const Song& s, float barStart, int bar) {
    float e = Eighth(s);
    Voice kick;
    // The wave stays at the default sine; the fast drop from 140 to 45 Hz gives the thump.
    kick.f0 = 140;
    kick.f1 = 45;
    kick.decay = 0.09f;
    kick.release = 0.02f;
    kick.gain = s.driving ? 0.9f : 0.75f;
    Voice snare;
    snare.wave = Wave::Noise;
    snare.decay = 0.07f;
    snare.lowpass = 5000;
    snare.gain = 0.35f;
    Voice hat;
    hat.wave = Wave::Noise;
    hat.decay = 0.015f;
    hat.release = 0.01f;
    hat.gain = 0.12f;
    for (int k = 0; k < 8; ++k) {
        float at = barStart + e * static_cast<float>(k);
        bool beat = k % 2 == 0;
        // k counts eighths from 0, so even values fall on the beat. Driving songs kick at 0, 2, 4
        // and 6; the gentle groove kicks at 0 and 3, and also at 4 in every second bar.
        if (s.driving ? beat : (k == 0 || k == 3 || (k == 4 && bar % 2 == 1)))
            Note(b, at, 0.12f, kick);
        if (k == 2 || k == 6) Note(b, at, 0.1f, snare);
        if (s.driving ? !beat : true) Note(b, at, 0.03f, hat);
    }
}

void Bass(Buffer& b, const Song& s, float barStart, const std::vector<int>& chord) {
    float e = Eighth(s);
    Voice bass;
    bass.wave = Wave::Triangle;
    bass.decay = 0.25f;
    bass.sustain = 0.5f;
    bass.release = 0.04f;
    bass.gain = 0.55f;
    // Two octaves below the chord's first note, so a chord must not be empty and must start with
    // its root. A root of 57 becomes 33, which is 55 Hz.
    int root = chord[0] - 24;
    // Semitones above the root: 12 is the octave, 7 the fifth.
    int pattern[8] = {0, 0, 12, 0, 7, 0, 12, 7};
    for (int k = 0; k < 8; ++k) {
        // The gentle groove keeps only the even steps, giving offsets 0, 12, 7, 12, and holds each
        // note for 1.7 eighths to fill the skipped step.
        if (!s.driving && k % 2 == 1) continue;
        bass.f0 = bass.f1 = Midi(root + pattern[k]);
        Note(b, barStart + e * static_cast<float>(k), e * (s.driving ? 0.8f : 1.7f), bass);
    }
}

void Harmony(Buffer& b, const Song& s, float barStart, const std::vector<int>& chord) {
    float e = Eighth(s);
    if (s.driving) {
        // Sixteenth arpeggios up and down the chord.
        Voice arp;
        arp.wave = Wave::Square;
        arp.duty = 0.25f;
        arp.decay = 0.05f;
        arp.release = 0.02f;
        arp.gain = 0.09f;
        arp.lowpass = 3500;
        int order[4] = {0, 1, 2, 1};
        for (int k = 0; k < 16; ++k) {
            // The second half of the bar repeats the figure an octave up: 60, 64, 67 plays 60 64
            // 67 64 twice, then 72 76 79 76 twice. The modulo by the chord's size keeps the index
            // in range for chords of one or two notes.
            int note = chord[static_cast<size_t>(order[k % 4]) % chord.size()] + (k / 8) * 12;
            arp.f0 = arp.f1 = Midi(note);
            Note(b, barStart + e * 0.5f * static_cast<float>(k), e * 0.4f, arp);
        }
    } else {
        // Soft off-beat chord stabs.
        Voice pad;
        pad.wave = Wave::Triangle;
        pad.attack = 0.01f;
        pad.decay = 0.3f;
        pad.sustain = 0.3f;
        pad.release = 0.1f;
        pad.gain = 0.12f;
        for (int k : {1, 3, 5, 7})
            for (int note : chord) {
                pad.f0 = pad.f1 = Midi(note);
                Note(b, barStart + e * static_cast<float>(k), e * 0.8f, pad);
            }
    }
}

void Lead(Buffer& b, const Song& s) {
    float e = Eighth(s);
    Voice lead;
    lead.wave = Wave::Square;
    lead.duty = s.driving ? 0.5f : 0.25f;
    lead.attack = 0.01f;
    lead.decay = 0.3f;
    lead.sustain = 0.45f;
    lead.release = 0.08f;
    lead.vibrato = 0.12f;
    lead.lowpass = s.driving ? 3000 : 4500;
    lead.gain = 0.22f;
    float at = 0;
    for (auto [note, eighths] : s.melody) {
        float len = e * static_cast<float>(eighths);
        // A rest plays nothing but still moves the time on below, which keeps later notes in their
        // bars.
        if (note >= 0) {
            lead.f0 = lead.f1 = Midi(note);
            // Holding only nine tenths of the length lets a repeated pitch be heard as a new note.
            Note(b, at, len * 0.9f, lead);
        }
        at += len;
    }
}

Buffer Render(const Song& s) {
    float bar = Eighth(s) * 8;
    Buffer b(bar * static_cast<float>(s.chords.size()), true);
    for (size_t i = 0; i < s.chords.size(); ++i) {
        float start = bar * static_cast<float>(i);
        Drums(b, s, start, static_cast<int>(i));
        Bass(b, s, start, s.chords[i]);
        Harmony(b, s, start, s.chords[i]);
    }
    Lead(b, s);
    // The echo comes after all the parts so that it covers them, and before Normalize because it
    // changes the peak. Three eighths is 0.9 s at 100 bpm.
    b.Echo(Eighth(s) * 3, 0.22f);
    b.Normalize(kMusicPeak);
    return b;
}

// C major, 100 beats a minute, sixteen bars: the calm lobby tune.
Buffer Hall() {
    // Chords are spelled upward from the root because Bass reads the first note as the root.
    std::vector<int> C{60, 64, 67}, Am{57, 60, 64}, F{53, 57, 60}, G{55, 59, 62}, Em{52, 55, 59};
    Song s{
        100,
        {C, Am, F, G, C, Am, F, G, F, G, Em, Am, F, G, C, C},
        {{76, 2}, {79, 2}, {84, 3}, {83, 1}, {81, 2}, {76, 2}, {72, 2}, {76, 2}, {77, 2}, {81, 2},
         {84, 2}, {81, 2}, {79, 3}, {77, 1}, {76, 2}, {74, 2}, {76, 2}, {79, 2}, {84, 2}, {88, 2},
         {86, 2}, {84, 2}, {81, 4}, {84, 2}, {81, 2}, {77, 2}, {81, 2}, {79, 6}, {-1, 2}, {81, 1},
         {84, 1}, {81, 2}, {77, 2}, {79, 2}, {83, 2}, {86, 2}, {83, 2}, {79, 2}, {79, 2}, {83, 2},
         {88, 3}, {86, 1}, {84, 2}, {83, 2}, {81, 4}, {81, 2}, {84, 2}, {89, 2}, {88, 2}, {86, 2},
         {83, 2}, {79, 2}, {83, 2}, {84, 4}, {79, 2}, {76, 2}, {74, 2}, {76, 2}, {79, 4}},
        false};
    return Render(s);
}

// A minor, 128 beats a minute, sixteen bars: the match's driving tune.
Buffer Game() {
    std::vector<int> Am{57, 60, 64}, F{53, 57, 60}, C{60, 64, 67}, G{55, 59, 62}, Dm{50, 53, 57},
        E{52, 56, 59};
    Song s{
        128,
        {Am, F, C, G, Am, F, C, G, Dm, Am, F, E, Am, F, G, Am},
        {{81, 2}, {84, 2}, {88, 2}, {84, 2}, {81, 2}, {77, 2}, {81, 4}, {79, 2}, {84, 2}, {88, 2},
         {91, 2}, {86, 4}, {83, 2}, {79, 2}, {81, 1}, {81, 1}, {84, 2}, {88, 2}, {86, 2}, {84, 2},
         {81, 2}, {77, 2}, {81, 2}, {79, 2}, {76, 2}, {79, 2}, {84, 2}, {83, 6}, {-1, 2}, {86, 2},
         {89, 2}, {86, 2}, {81, 2}, {84, 2}, {88, 2}, {84, 2}, {81, 2}, {81, 2}, {84, 2}, {89, 2},
         {88, 2}, {86, 4}, {83, 4}, {84, 2}, {88, 2}, {93, 2}, {88, 2}, {89, 2}, {88, 2}, {84, 2},
         {81, 2}, {83, 2}, {86, 2}, {91, 2}, {86, 2}, {81, 8}},
        true};
    return Render(s);
}

}  // namespace

std::vector<Clip> Music() {
    return {{"hallBgm", Hall}, {"gameBgm", Game}};
}

}  // namespace soundgen
