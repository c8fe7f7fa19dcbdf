#include "platform/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/core/Log.h"

namespace platform {
namespace {
MixerLibrary g_mixer;
bool g_loaded = false;

template <typename F>
bool Bind(void* library, F& slot, const char* name) {
    // The mixer's handle finds SDL's functions too: SDL is among the libraries it loaded.
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (!slot) Log::Warning(std::string("audio: the mixer has no ") + name);
    return slot != nullptr;
}
}  // namespace

bool MixerLibrary::Load() {
    if (g_loaded) return true;
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        Log::Warning(std::string("audio: cannot load SDL2_mixer: ") + (why ? why : "not found"));
        return false;
    }
    MixerLibrary& m = g_mixer;
    g_loaded =
        Bind(library, m.Init, "Mix_Init") && Bind(library, m.Quit, "Mix_Quit") &&
        Bind(library, m.OpenAudio, "Mix_OpenAudio") &&
        Bind(library, m.CloseAudio, "Mix_CloseAudio") &&
        Bind(library, m.QuerySpec, "Mix_QuerySpec") &&
        Bind(library, m.AllocateChannels, "Mix_AllocateChannels") &&
        Bind(library, m.SetPostMix, "Mix_SetPostMix") &&
        Bind(library, m.LoadWAV_RW, "Mix_LoadWAV_RW") &&
        Bind(library, m.FreeChunk, "Mix_FreeChunk") &&
        Bind(library, m.PlayChannelTimed, "Mix_PlayChannelTimed") &&
        Bind(library, m.Volume, "Mix_Volume") && Bind(library, m.HaltChannel, "Mix_HaltChannel") &&
        Bind(library, m.Pause, "Mix_Pause") && Bind(library, m.Resume, "Mix_Resume") &&
        Bind(library, m.InitSubSystem, "SDL_InitSubSystem") &&
        Bind(library, m.QuitSubSystem, "SDL_QuitSubSystem") &&
        Bind(library, m.AudioInit, "SDL_AudioInit") &&
        Bind(library, m.AudioQuit, "SDL_AudioQuit") && Bind(library, m.GetError, "SDL_GetError") &&
        Bind(library, m.RWFromConstMem, "SDL_RWFromConstMem");
    // The library stays loaded for the rest of the run: clips may hold its chunks.
    return g_loaded;
}

const MixerLibrary& MixerLibrary::Get() {
    return g_mixer;
}

}  // namespace platform
