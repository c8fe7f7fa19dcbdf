/*
 * Plays one-shot and looping sounds through a growing pool of audio sources, and music through one
 * separate source. PlayAudio takes the first idle player or adds one; the clips come from the
 * template by way of Deserialize. Because the music source is not in the pool, StopAudio leaves it
 * running.
 */
#include "game/arena/BallAudioSourceManage.h"

#include "game/arena/BallGameManage.h"
#include "game/arena/NameTable.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/assets/AssetGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallAudioSourceManage);

namespace {
// Must keep the order of AudioSourceEnum, since FromName turns the index found here straight into
// a member.
constexpr const char* kNames[kAudioSourceEnumCount] = {
    "kill", "win",    "collder", "readyGo", "water", "magma",
    "fly",  "button", "move",    "sprint",  "gold",
};
}  // namespace

bool BallAudioSourceManage::FromName(const char* name, AudioSourceEnum& out) {
    int i = FindName(kNames, name);
    if (i < 0) return false;
    out = static_cast<AudioSourceEnum>(i);
    return true;
}

// The array repeats the enum's order under the field names: magma, value 5, picks fireAudil. A
// value outside the enum gives null.
platform::AudioClip* BallAudioSourceManage::Clip(AudioSourceEnum e) const {
    const platform::Ref<platform::AudioClip>* clips[kAudioSourceEnumCount] = {
        &killAudio, &winAudio,    &colliderAudio, &readyGoAudio, &waterAudil, &fireAudil,
        &flyAudil,  &buttonAudil, &moveAudil,     &sprintAudil,  &goldAudil,
    };
    int i = static_cast<int>(e);
    return i >= 0 && i < kAudioSourceEnumCount ? clips[i]->get() : nullptr;
}

void BallAudioSourceManage::PlayAudio(AudioSourceEnum e, bool isLoop) {
    auto* hub = gameObject()->GetComponentInParent<BallGameManage>();
    // Without a hub above this object there is no setting to ask, and the sound plays.
    if (hub && !hub->playerPrefsManage()->isOnSound()) return;
    platform::AudioSource* player = nullptr;
    // Two sounds that overlap need two players; a third one started after the first has ended
    // reuses its player.
    for (auto& ref : audioSources)
        if (ref && !ref->isPlaying()) {
            player = ref.get();
            break;
        }
    if (!player) {
        player = gameObject()->AddComponent<platform::AudioSource>();
        audioSources.push_back(player);
    }
    player->clip = Clip(e);
    player->loop = isLoop;
    player->Play();
}

void BallAudioSourceManage::StopAudio() {
    for (auto& ref : audioSources)
        if (ref && ref->isPlaying()) ref->Stop();
}

void BallAudioSourceManage::PlayBgm(AudioBgmEnum e) {
    if (!bgmSources) {
        bgmSources = gameObject()->AddComponent<platform::AudioSource>();
        bgmSources->loop = true;
    }
    // Any value other than hall selects the game track.
    bgmSources->clip = e == AudioBgmEnum::hall ? hallBgm.get() : gameBgm.get();
    bgmSources->Play();
}

void BallAudioSourceManage::StopBgm() {
    if (bgmSources) bgmSources->Stop();
}

void BallAudioSourceManage::Deserialize(const platform::Fields& f) {
    // Clips load from the group the fields carry, if there is one, else from the group of
    // platform::Resources.
    platform::AssetGroup& group = f.group() ? *f.group() : platform::Resources::Group();
    auto read = [&](const char* key, platform::Ref<platform::AudioClip>& clip) {
        std::string path = f.AssetPath(key);
        // A key without a path leaves its clip as it was.
        if (!path.empty()) clip = group.Load<platform::AudioClip>(path);
    };
    read("killAudio", killAudio);
    read("winAudio", winAudio);
    read("colliderAudio", colliderAudio);
    read("readyGoAudio", readyGoAudio);
    read("waterAudil", waterAudil);
    read("fireAudil", fireAudil);
    read("flyAudil", flyAudil);
    read("buttonAudil", buttonAudil);
    read("moveAudil", moveAudil);
    read("sprintAudil", sprintAudil);
    read("goldAudil", goldAudil);
    read("hallBgm", hallBgm);
    read("gameBgm", gameBgm);
}

}  // namespace Korvo::Rondafel
