#pragma once
// Plays clips: one main clip (looping or once) and any number of one-shots over it.
// Whether it is playing follows the clips' lengths, with or without a sound device, so
// that pools of sources recycle them the same way in every run. Background music is a
// source playing a looping clip.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class AudioSource : public Component {
public:
    // At most this many copies of one clip sound at once, over every source: a further one
    // replaces the oldest, and each copy starts softer the more are already sounding.
    static constexpr int kMaxCopiesPerClip = 3;

    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void set_volume(float v);
    bool mute() const { return mute_; }
    void set_mute(bool m);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `c` once at volume x `volumeScale` without touching the main clip.
    void PlayOneShot(AudioClip* c, float volumeScale = 1);
    // The main clip or a one-shot is sounding.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Deserialize(const Fields& f) override;

private:
    struct Voice {
        int channel = -1;
        uint64_t serial = 0;
        double start = 0;
        float length = 0;
        float scale = 1;
        bool loop = false;
        bool Sounding(double now) const { return loop || now - start < length; }
    };
    // Makes room for one more copy of `c` (stopping the oldest beyond the limit); returns
    // the gain for the new copy.
    static float Admit(const AudioClip* c);
    void Evict(uint64_t serial);
    void StartVoice(Voice& v, AudioClip* c, bool loopVoice, float scale);
    void HaltVoice(Voice& v);
    void ApplyVolume(const Voice& v) const;
    static double Now();
    template <typename F>
    void ForVoices(F f) {
        if (mainActive_) f(main_);
        for (auto& s : shots_)
            f(s);
    }

    Voice main_;
    bool mainActive_ = false;
    std::vector<Voice> shots_;
    float volume_ = 1;
    bool mute_ = false;
    bool paused_ = false;
    double pausedAt_ = 0;
};

}  // namespace platform
