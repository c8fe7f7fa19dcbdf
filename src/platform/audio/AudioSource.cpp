#include "platform/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/assets/AssetGroup.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace platform {

PLATFORM_COMPONENT(AudioSource);

namespace {
// Which voice owns each mixer channel: a source halts or changes a channel only while it
// still holds it (a finished channel may already sound for someone else).
uint64_t g_owner[AudioDevice::kChannels] = {};
uint64_t g_nextSerial = 1;

bool Owns(int channel, uint64_t serial) {
    return channel >= 0 && channel < AudioDevice::kChannels && g_owner[channel] == serial;
}
}  // namespace

double AudioSource::Now() {
    return Time::realtimeSinceStartupAsDouble();
}

void AudioSource::ApplyVolume(const Voice& v) const {
    if (!AudioDevice::isOpen() || !Owns(v.channel, v.serial)) return;
    float vol = mute_ ? 0 : Mathf::Clamp01(volume_ * v.scale);
    Mix_Volume(v.channel, static_cast<int>(vol * MIX_MAX_VOLUME + 0.5f));
}

void AudioSource::StartVoice(Voice& v, AudioClip* c, bool loopVoice, float scale) {
    v = Voice{};
    v.serial = g_nextSerial++;
    v.start = Now();
    v.length = c->length();
    v.loop = loopVoice;
    v.scale = scale;
    if (!AudioDevice::isOpen()) return;
    auto* chunk = static_cast<Mix_Chunk*>(c->chunk());
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, loopVoice ? -1 : 0);
    if (ch < 0 || ch >= AudioDevice::kChannels) return;  // every channel busy: silent, timing kept
    g_owner[ch] = v.serial;
    v.channel = ch;
    ApplyVolume(v);
}

void AudioSource::HaltVoice(Voice& v) {
    if (AudioDevice::isOpen() && Owns(v.channel, v.serial)) {
        Mix_HaltChannel(v.channel);
        g_owner[v.channel] = 0;
    }
    v.channel = -1;
}

void AudioSource::set_volume(float v) {
    volume_ = Mathf::Clamp01(v);
    ApplyVolume(main_);
    for (auto& s : shots_)
        ApplyVolume(s);
}

void AudioSource::set_mute(bool m) {
    mute_ = m;
    set_volume(volume_);
}

void AudioSource::Play() {
    if (mainActive_) HaltVoice(main_);
    mainActive_ = false;
    paused_ = false;
    if (!clip) return;
    StartVoice(main_, clip.get(), loop, 1);
    mainActive_ = true;
}

void AudioSource::Stop() {
    if (mainActive_) HaltVoice(main_);
    mainActive_ = false;
    for (auto& s : shots_)
        HaltVoice(s);
    shots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_ || !isPlaying()) return;
    paused_ = true;
    pausedAt_ = Now();
    ForVoices([](const Voice& v) {
        if (AudioDevice::isOpen() && Owns(v.channel, v.serial)) Mix_Pause(v.channel);
    });
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    double gap = Now() - pausedAt_;
    ForVoices([gap](Voice& v) {
        v.start += gap;
        if (AudioDevice::isOpen() && Owns(v.channel, v.serial)) Mix_Resume(v.channel);
    });
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) return;
    double now = Now();
    std::erase_if(shots_, [now](const Voice& v) { return !v.Sounding(now); });
    StartVoice(shots_.emplace_back(), c, false, volumeScale);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    double now = Now();
    if (mainActive_ && main_.Sounding(now)) return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [now](const Voice& v) { return v.Sounding(now); });
}

float AudioSource::time() const {
    if (!mainActive_) return 0;
    double t = (paused_ ? pausedAt_ : Now()) - main_.start;
    if (main_.loop && main_.length > 0) t = std::fmod(t, main_.length);
    return static_cast<float>(std::min<double>(t, main_.length));
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::OnApplicationPause(bool paused) {
    if (paused)
        Pause();
    else
        UnPause();
}

void AudioSource::Deserialize(const Fields& f) {
    std::string path = f.AssetPath("clip");
    if (!path.empty()) {
        AssetGroup& g = f.group() ? *f.group() : Resources::Group();
        clip = g.Load<AudioClip>(path);
    }
    f.Get("loop", loop);
    f.Get("playOnAwake", playOnAwake);
    f.Get("mute", mute_);
    float v = volume_;
    if (f.Get("volume", v)) volume_ = Mathf::Clamp01(v);
}

}  // namespace platform
