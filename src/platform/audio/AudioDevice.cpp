#include "platform/audio/AudioDevice.h"

#include <memory>
#include <string>

#include "platform/audio/MixLimiter.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
bool g_open = false;
std::unique_ptr<MixLimiter> g_limiter;

void Limit(void*, Uint8* stream, int bytes) {
    if (g_limiter)
        g_limiter->Process(reinterpret_cast<float*>(stream),
                           bytes / static_cast<int>(sizeof(float)) / g_limiter->channels());
}

// The channels are summed in floats, which keep what goes past full scale, so the limiter
// at the end of the mix can bring it back instead of finding it already clipped.
bool TryOpen() {
    const MixerLibrary& mix = MixerLibrary::Get();
    if (mix.OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) return false;
    mix.AllocateChannels(AudioDevice::kChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (mix.QuerySpec(&frequency, &format, &channels) && format == AUDIO_F32SYS) {
        g_limiter = std::make_unique<MixLimiter>(channels, frequency);
        mix.SetPostMix(Limit, nullptr);
    } else {
        Log::Warning("audio: the mix is not in floats; it plays without its limiter");
    }
    return true;
}
}  // namespace

bool AudioDevice::Open() {
    if (g_open) return true;
    if (!MixerLibrary::Load()) return false;
    const MixerLibrary& mix = MixerLibrary::Get();
    if (mix.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + mix.GetError());
        return false;
    }
    mix.Init(MIX_INIT_OGG);
    g_open = TryOpen();
    if (!g_open) {
        // ALSA starts and then finds no device on a machine without a sound card.
        Log::Warning(std::string("audio device failed (") + mix.GetError() +
                     "): using the dummy driver");
        mix.AudioQuit();
        if (mix.AudioInit("dummy") == 0) g_open = TryOpen();
    }
    if (!g_open) {
        Log::Warning(std::string("no audio device: ") + mix.GetError());
        mix.Quit();
        mix.QuitSubSystem(SDL_INIT_AUDIO);
    }
    return g_open;
}

void AudioDevice::Close() {
    if (!g_open) return;
    const MixerLibrary& mix = MixerLibrary::Get();
    mix.HaltChannel(-1);
    mix.SetPostMix(nullptr, nullptr);
    mix.CloseAudio();
    g_limiter.reset();
    mix.Quit();
    mix.QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

bool AudioDevice::isOpen() {
    return g_open;
}

}  // namespace platform
