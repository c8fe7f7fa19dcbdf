#pragma once
// The sound device: SDL2_mixer on the default driver, falling back to SDL's dummy driver
// when the machine has no sound card. Headless runs never open it; sources then keep time
// without making sound.
namespace platform {

class AudioDevice {
public:
    static bool Open();
    static void Close();
    static bool isOpen();
    static constexpr int kChannels = 32;
};

}  // namespace platform
