#pragma once
// SDL2_mixer, loaded when the sound device first opens instead of with the program: a
// headless run never opens the device, and the mixer with the decoders it brings (some
// fifteen libraries) would otherwise cost every start about 5 ms and 5 MB. SDL comes with
// it: the engine's library does not link SDL (the window module does), so the few SDL
// calls the sound needs are looked up here too.
#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

struct MixerLibrary {
    // Loads the library once; false (logged) when it cannot be found.
    static bool Load();
    // The mixer's functions; only after Load succeeded.
    static const MixerLibrary& Get();

    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
    void (*CloseAudio)();
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
    int (*AllocateChannels)(int numchans);
    void (*SetPostMix)(void (*mix)(void* udata, Uint8* stream, int len), void* arg);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc);
    void (*FreeChunk)(Mix_Chunk* chunk);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*Volume)(int channel, int volume);
    int (*HaltChannel)(int channel);
    void (*Pause)(int channel);
    void (*Resume)(int channel);

    // SDL's, from the SDL the mixer loaded.
    int (*InitSubSystem)(Uint32 flags);
    void (*QuitSubSystem)(Uint32 flags);
    int (*AudioInit)(const char* driver);
    void (*AudioQuit)();
    const char* (*GetError)();
    SDL_RWops* (*RWFromConstMem)(const void* mem, int size);
};

}  // namespace platform
