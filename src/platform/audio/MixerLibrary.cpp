/*
 * Opens the SDL2_mixer shared library at run time and fills one table of function pointers from
 * it. Load must succeed before the pointers reached through Get are called; once it has, later
 * calls return at once.
 */
#include "platform/audio/MixerLibrary.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace platform {
namespace {
// Static storage, so the pointers are null until Load binds them.
MixerLibrary g_mixer;
bool g_loaded = false;
}  // namespace

bool MixerLibrary::Load() {
    if (g_loaded) return true;
    std::string why;
    // A failed attempt leaves g_loaded false, so the next Load tries again.
    void* library = SharedLibrary::Open("libSDL2_mixer-2.0.so.0", why);
    if (!library) {
        Log::Warning("audio: cannot load SDL2_mixer: " + why);
        return false;
    }
    // The mixer's handle finds SDL's functions too: SDL is among the libraries it loaded.
    std::string missing;
    // The generic slot parameter lets one lambda fill pointers of different function types.
    auto bind = [&](auto& slot, const char* name) {
        return SharedLibrary::Bind(library, slot, name, missing);
    };
    MixerLibrary& m = g_mixer;
    // The chain stops at the first name that fails to bind, and g_loaded becomes true only when
    // the whole table is filled.
    g_loaded =
        bind(m.Init, "Mix_Init") && bind(m.Quit, "Mix_Quit") &&
        bind(m.OpenAudio, "Mix_OpenAudio") && bind(m.CloseAudio, "Mix_CloseAudio") &&
        bind(m.QuerySpec, "Mix_QuerySpec") && bind(m.AllocateChannels, "Mix_AllocateChannels") &&
        bind(m.SetPostMix, "Mix_SetPostMix") && bind(m.LoadWAV_RW, "Mix_LoadWAV_RW") &&
        bind(m.FreeChunk, "Mix_FreeChunk") && bind(m.PlayChannelTimed, "Mix_PlayChannelTimed") &&
        bind(m.Volume, "Mix_Volume") && bind(m.HaltChannel, "Mix_HaltChannel") &&
        bind(m.Pause, "Mix_Pause") && bind(m.Resume, "Mix_Resume") &&
        bind(m.InitSubSystem, "SDL_InitSubSystem") && bind(m.QuitSubSystem, "SDL_QuitSubSystem") &&
        bind(m.AudioInit, "SDL_AudioInit") && bind(m.AudioQuit, "SDL_AudioQuit") &&
        bind(m.GetError, "SDL_GetError") && bind(m.RWFromConstMem, "SDL_RWFromConstMem");
    if (!g_loaded) Log::Warning("audio: the mixer has no " + missing);
    // The library stays loaded for the rest of the run: clips may hold its chunks.
    return g_loaded;
}

const MixerLibrary& MixerLibrary::Get() {
    return g_mixer;
}

}  // namespace platform
