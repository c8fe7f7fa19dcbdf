#pragma once
// Plays named clips for a game module through a pool of audio sources that grows on demand
// and recycles idle sources. Clips are loaded by name from the module's asset group,
// cached, and released when no source uses them any more; volume is kept per category and
// applied to every source of it. The manager lives on its own scene object.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace LumBasic::Common {

class AudioMgr : public platform::Component {
public:
    enum class PlayType {
        OnlyOne = 0,  // one source per clip name; playing the name again restarts it
        NoLimit = 1,  // every play takes a free source: the clip may sound several times
        OnShot = 2,   // like NoLimit; effects are fired as one-shots
    };
    enum class AudioType { back = 0, effect = 1 };

    class MAudioSource {
    public:
        std::string clipName;  // the clip it was last assigned
        AudioType aType = AudioType::effect;
        platform::Ref<platform::AudioSource> mAS;
        bool IsPlay() const { return mAS && mAS->isPlaying(); }
    };
    using SourceList = std::vector<std::shared_ptr<MAudioSource>>;

    static AudioMgr* Create(platform::AssetGroup& assets);
    void Init(platform::AssetGroup& assets) { this->assets = &assets; }

    void Play(const std::string& name, bool loop, PlayType type, AudioType aType);
    void Stop(const std::string& name);
    // A category never set reads 1. Values are stored as given: no range check.
    float GetVoice(AudioType type);
    void SetVoice(AudioType type, float v);
    // The clip, loaded on first use; null when it cannot be loaded.
    platform::AudioClip* GetAC(const std::string& name);
    std::shared_ptr<MAudioSource> GetAS(const std::string& name, PlayType type, AudioType aType);
    // The sources of that clip, or null.
    const SourceList* GetAllAS(const std::string& name) const;
    // Drops idle sources from the books and releases clips nobody uses. Their components
    // stay on the manager's object, unused.
    void ClearNoUse();
    void DestroyAll();

    std::string CurrBackMusic;  // kept for the caller; the manager does not read it

private:
    void Detach(const std::shared_ptr<MAudioSource>& s);
    void ReleaseClip(const std::string& name);

    std::map<AudioType, float> voiceDic;
    std::unordered_map<std::string, SourceList> asDic;
    std::unordered_map<std::string, AudioType> name2Type;
    std::map<AudioType, SourceList> audioTypeDic;
    SourceList asList;
    std::unordered_map<std::string, platform::Ref<platform::AudioClip>> audioDic;
    std::unordered_map<std::string, std::string> AssetDic;  // clip name -> path in the group
    platform::AssetGroup* assets = nullptr;
};

}  // namespace LumBasic::Common
