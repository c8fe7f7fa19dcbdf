/*
 * Counts the pulses played and passes each on to a rumble callback if one is set; all calls share
 * one state.
 */
#include "platform/device/Haptics.h"

#include <array>

namespace platform {

namespace {
struct State {
    bool initialized = false;
    // Indexed by the value of Pulse, so a new kind of pulse needs a larger array.
    std::array<int, 2> counts{};
    Haptics::Rumble rumble;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Haptics::Init() {
    state().initialized = true;
}

void Haptics::Release() {
    state().initialized = false;
}

bool Haptics::isInitialized() {
    return state().initialized;
}

void Haptics::Play(Pulse pulse) {
    State& s = state();
    // Counted before the callback check, so the counts also work where nothing can rumble.
    ++s.counts[static_cast<size_t>(pulse)];
    if (!s.rumble) return;
    // A light impact is a short firm knock; a selection a shorter, softer tick.
    if (pulse == Pulse::LightImpact)
        s.rumble(0.5f, 40);
    else
        s.rumble(0.3f, 20);
}

int Haptics::count(Pulse pulse) {
    return state().counts[static_cast<size_t>(pulse)];
}

int Haptics::totalCount() {
    int n = 0;
    for (int c : state().counts)
        n += c;
    return n;
}

void Haptics::ResetCounts() {
    state().counts = {};
}

void Haptics::SetRumble(Rumble rumble) {
    // An empty callback turns rumbling off again while Play goes on counting.
    state().rumble = std::move(rumble);
}

}  // namespace platform
