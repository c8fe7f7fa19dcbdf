#pragma once
// The match's sounds and the two music tracks.

namespace Korvo::Rondafel {

enum class AudioSourceEnum {
    kill = 0,
    win = 1,
    collder = 2,
    readyGo = 3,
    water = 4,
    magma = 5,
    fly = 6,
    button = 7,
    move = 8,
    sprint = 9,
    gold = 10,
};

inline constexpr int kAudioSourceEnumCount = 11;

enum class AudioBgmEnum {
    hall = 0,
    game = 1,
};

}  // namespace Korvo::Rondafel
