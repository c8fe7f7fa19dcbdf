#pragma once
// The match's sounds from a pool of players that only grows (a finished player is reused),
// and the one music player. Sits on a child of the match hub's object and keeps its pool
// for the module's life.
#include <vector>

#include "game/arena/AudioSourceEnum.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class AudioSource;
}

namespace Korvo::Rondafel {

class BallAudioSourceManage : public platform::Component {
public:
    // Authored in the template.
    platform::Ref<platform::AudioClip> killAudio, winAudio, colliderAudio, readyGoAudio, waterAudil,
        fireAudil, flyAudil, buttonAudil, moveAudil, sprintAudil, goldAudil;
    platform::Ref<platform::AudioClip> hallBgm, gameBgm;

    std::vector<platform::Ref<platform::AudioSource>> audioSources;
    platform::Ref<platform::AudioSource> bgmSources;

    // Nothing while the player's sound setting is off.
    void PlayAudio(AudioSourceEnum e, bool isLoop = false);
    void StopAudio();
    // The music ignores the sound setting: the settings window starts and stops it.
    void PlayBgm(AudioBgmEnum e);
    void StopBgm();

    platform::AudioClip* Clip(AudioSourceEnum e) const;
    // The member named `name` ("kill", "collder", ...); false for any other name.
    static bool FromName(const char* name, AudioSourceEnum& out);

    void Deserialize(const platform::Fields& f) override;
};

}  // namespace Korvo::Rondafel
