/*
 * Plays clips as voices, each a serial with a start time and a length, so playing state and
 * position come from the clock and the mixer only adds the sound. A new voice passes through
 * Admit, which may evict an older copy from another source, then StartVoice, which lists it in
 * g_live and claims a mixer channel when a device is open. HaltVoice undoes both. The serial ties
 * the shared g_live and g_owner entries to one voice.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AssetGroup.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerLibrary.h"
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
// Starts at 1 because 0 in g_owner marks a channel without an owner.
uint64_t g_nextSerial = 1;

bool Owns(int channel, uint64_t serial) {
    return channel >= 0 && channel < AudioDevice::kChannels && g_owner[channel] == serial;
}

// Every voice sounding, by clip: twenty coins landing at once must not stack twenty
// copies of their sound.
struct LiveVoice {
    AudioSource* source;
    uint64_t serial;
    const AudioClip* clip;
    double start;
    float length;
    bool loop;
};
std::vector<LiveVoice> g_live;

void Forget(uint64_t serial) {
    std::erase_if(g_live, [serial](const LiveVoice& l) { return l.serial == serial; });
}
}  // namespace

// Drops entries whose time is up, evicts down to two copies if needed, then derives the gain from
// those left: alone 1, beside one copy about 0.71, beside two about 0.58. Call it before the new
// voice is listed, or that voice would count itself.
float AudioSource::Admit(const AudioClip* c) {
    double now = Now();
    std::erase_if(g_live,
                  [now](const LiveVoice& l) { return !l.loop && now - l.start >= l.length; });
    auto copies = [c] {
        return std::count_if(g_live.begin(), g_live.end(),
                             [c](const LiveVoice& l) { return l.clip == c; });
    };
    while (copies() >= kMaxCopiesPerClip) {
        auto oldest = g_live.end();
        for (auto it = g_live.begin(); it != g_live.end(); ++it)
            if (it->clip == c && (oldest == g_live.end() || it->start < oldest->start)) oldest = it;
        // Copied and erased first: Evict reaches Forget, which erases from g_live and would leave
        // the iterator dangling.
        LiveVoice victim = *oldest;
        g_live.erase(oldest);
        victim.source->Evict(victim.serial);
    }
    // Copies over one another add up: each new one comes in softer.
    return 1 / std::sqrt(static_cast<float>(1 + copies()));
}

// The victim may belong to any source, so Admit calls this on the owner, which finds the voice by
// serial among its main clip and one-shots.
void AudioSource::Evict(uint64_t serial) {
    if (mainActive_ && main_.serial == serial) {
        HaltVoice(main_);
        mainActive_ = false;
        return;
    }
    for (auto it = shots_.begin(); it != shots_.end(); ++it)
        if (it->serial == serial) {
            HaltVoice(*it);
            shots_.erase(it);
            return;
        }
}

double AudioSource::Now() {
    return Time::realtimeSinceStartupAsDouble();
}

void AudioSource::ApplyVolume(const Voice& v) const {
    if (!AudioDevice::isOpen() || !Owns(v.channel, v.serial)) return;
    // Rounds to the mixer's 0 to 128 scale: volume 0.5 with scale 0.58 gives 37.
    float vol = mute_ ? 0 : Mathf::Clamp01(volume_ * v.scale);
    MixerLibrary::Get().Volume(v.channel, static_cast<int>(vol * MIX_MAX_VOLUME + 0.5f));
}

// The voice is timed and listed in g_live before the device is looked at, so the copy limit and
// isPlaying work the same when nothing can be heard.
void AudioSource::StartVoice(Voice& v, AudioClip* c, bool loopVoice, float scale) {
    v = Voice{};
    v.serial = g_nextSerial++;
    v.start = Now();
    v.length = c->length();
    v.loop = loopVoice;
    v.scale = scale;
    g_live.push_back({this, v.serial, c, v.start, v.length, loopVoice});
    if (!AudioDevice::isOpen()) return;
    auto* chunk = static_cast<Mix_Chunk*>(c->chunk());
    if (!chunk) return;
    // Channel -1 takes the first free one; loops -1 repeats without end, 0 plays once; the last -1
    // sets no time limit.
    int ch = MixerLibrary::Get().PlayChannelTimed(-1, chunk, loopVoice ? -1 : 0, -1);
    if (ch < 0 || ch >= AudioDevice::kChannels) return;  // every channel busy: silent, timing kept
    // Must come before ApplyVolume, which skips a channel the voice does not own.
    g_owner[ch] = v.serial;
    v.channel = ch;
    ApplyVolume(v);
}

void AudioSource::HaltVoice(Voice& v) {
    Forget(v.serial);
    if (AudioDevice::isOpen() && Owns(v.channel, v.serial)) {
        MixerLibrary::Get().HaltChannel(v.channel);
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
    // volume_ keeps its value while muted, so unmuting brings the old level back.
    mute_ = m;
    set_volume(volume_);
}

void AudioSource::Play() {
    // Halted before Admit runs, so a restarted clip does not count its own former copy.
    if (mainActive_) HaltVoice(main_);
    mainActive_ = false;
    paused_ = false;
    if (!clip) return;
    float scale = Admit(clip.get());
    StartVoice(main_, clip.get(), loop, scale);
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
        if (AudioDevice::isOpen() && Owns(v.channel, v.serial))
            MixerLibrary::Get().Pause(v.channel);
    });
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moving the start by the pause keeps the position: started at 10, paused at 12, resumed at
    // 15, the start becomes 13 and time() still gives 2.
    double gap = Now() - pausedAt_;
    ForVoices([gap](Voice& v) {
        v.start += gap;
        if (AudioDevice::isOpen() && Owns(v.channel, v.serial))
            MixerLibrary::Get().Resume(v.channel);
    });
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) return;
    double now = Now();
    std::erase_if(shots_, [now](const Voice& v) { return !v.Sounding(now); });
    // Admit may evict a one-shot of this very source and so erase from shots_; it has to finish
    // before emplace_back hands out a reference into that vector.
    float scale = Admit(c) * volumeScale;
    StartVoice(shots_.emplace_back(), c, false, scale);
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
    // A 4 second loop at 9 seconds reads 1. The length check keeps fmod from dividing by zero.
    if (main_.loop && main_.length > 0) t = std::fmod(t, main_.length);
    // A main clip that ran out stays active, so its time rests at the full length until Stop or
    // Play.
    return static_cast<float>(std::min<double>(t, main_.length));
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Also takes the voices out of g_live, which holds plain pointers to this source.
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
