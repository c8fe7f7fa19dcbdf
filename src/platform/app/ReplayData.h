#pragma once
// What a replay file holds: a header (the binary's version, the seed, the start date, the
// options that change play) and every frame's step with the input that reached the game in
// it. ReplayWriter writes it, ReplayReader reads it back.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ReplayEvent {
    // The byte that starts the event's record in the file.
    enum class Kind : uint8_t {
        PointerDown = 10,
        PointerMove = 11,
        PointerUp = 12,
        KeyDown = 13,
        KeyUp = 14,
        Text = 15,
        Axis = 16,
        Button = 17,
        Pause = 18,
        ReleaseAll = 19,
        Screen = 20,     // the drawable's size: a, b
        Adverts = 21,    // network a (0 AdMob, 1 Mintegral) delivered b answers this frame
        Script = 22,     // the input script ran line a: text
        Quit = 23,       // the window asked to quit with exit code a
        WebAnswer = 24,  // web request number a ended with result b (and the fields below)
    };
    ReplayEvent() = default;
    ReplayEvent(Kind k, int a_ = 0, int b_ = 0, float x_ = 0, float y_ = 0, std::string t = {})
        : kind(k), a(a_), b(b_), x(x_), y(y_), text(std::move(t)) {}

    Kind kind = Kind::Quit;
    int a = 0, b = 0;    // pointer id, pause/button state, size, network and count, line, code
    float x = 0, y = 0;  // pointer position, axis value
    std::string text;    // key, text, axis or button name, script command, web error
    // A web answer's status, whether it was cut at its size limit, its final address and
    // its body.
    long status = 0;
    bool tooLarge = false;
    std::string url, body;

    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayFrame {
    float dt = 0;
    double realtime = 0;
    std::vector<ReplayEvent> events;
};

struct ReplayHeader {
    std::string version;
    uint32_t seed = 0;
    int64_t startTicks = 0;         // local date-time the run started at (DateTime ticks)
    int64_t utcOffsetTicks = 0;     // local minus UTC on the recording machine
    bool headless = true;           // played without a window (adverts close by themselves)
    bool freshSave = true;          // the data folder had no save when the run started
    std::vector<std::string> args;  // the command-line options that change play
};

// The record kinds of the file besides the events.
namespace replay {
inline constexpr uint8_t kFrame = 1;      // a frame of the current step, realtime += dt
inline constexpr uint8_t kFrameLate = 2;  // ... and realtime += zigzag(n) * kRealUnit more
inline constexpr uint8_t kStep = 3;       // the current step becomes these 4 float bytes
inline constexpr uint8_t kStepUnits = 4;  // ... becomes (units += zigzag(n)) * kRealUnit
inline constexpr uint8_t kCheck = 5;      // CRC-32 of the bytes since the last check
inline constexpr uint8_t kEnd = 6;        // the run ended normally (exit code)
// Frame times of a window are kept to a tenth of a millisecond: a few bytes a frame.
inline constexpr double kRealUnit = 1e-4;
// A checksum record after this many frames.
inline constexpr int kCheckEvery = 60;
inline constexpr size_t kMaxText = 4096;
inline constexpr size_t kMaxBody = 64u << 20;  // above any web answer's own limit
// The first line of a file: its JSON header starts with this.
inline constexpr const char* kMagic = "{\"rondafelReplay\":1";

// The writer and the reader compute the clock with the same expressions, so a replay sees
// the very bits the recorded run saw.
inline double NextRealtime(double last, float dt, int64_t late) {
    return last + static_cast<double>(dt) + static_cast<double>(late) * kRealUnit;
}
inline float StepFromUnits(int64_t units) {
    return static_cast<float>(static_cast<double>(units) * kRealUnit);
}
}  // namespace replay

}  // namespace platform
