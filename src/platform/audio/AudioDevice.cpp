#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/core/Log.h"

namespace platform {
namespace {
bool g_open = false;

bool TryOpen() {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(AudioDevice::kChannels);
    return true;
}
}  // namespace

bool AudioDevice::Open() {
    if (g_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    g_open = TryOpen();
    if (!g_open) {
        // ALSA starts and then finds no device on a machine without a sound card.
        Log::Warning(std::string("audio device failed (") + Mix_GetError() +
                     "): using the dummy driver");
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) g_open = TryOpen();
    }
    if (!g_open) {
        Log::Warning(std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return g_open;
}

void AudioDevice::Close() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

bool AudioDevice::isOpen() {
    return g_open;
}

}  // namespace platform
