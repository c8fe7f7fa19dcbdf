/*
 * Plays clips by name: Play gets the clip from GetAC, takes a source from GetAS and starts it.
 * asList is the pool, while asDic and audioTypeDic index the same sources by clip and by category.
 * A source therefore has to leave both indexes through Detach before its clipName or aType
 * changes. A clip is released when recycling or ClearNoUse takes away the last source booked under
 * its name. Init must have supplied the asset group before a clip can be loaded.
 */
#include "framework/common/AudioMgr.h"

#include <algorithm>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace LumBasic::Common {

AudioMgr* AudioMgr::Create(platform::AssetGroup& assets) {
    auto* mgr = platform::GameObject::Create("AudioMgr")->AddComponent<AudioMgr>();
    mgr->Init(assets);
    return mgr;
}

void AudioMgr::Play(const std::string& name, bool loop, PlayType type, AudioType aType) {
    name2Type[name] = aType;
    // The clip is fetched before a source is taken, so a name that cannot be loaded neither
    // recycles a source nor grows the pool.
    platform::AudioClip* clip = GetAC(name);
    if (!clip) {
        XDebug::LogError("no audio:" + name, LogHelper::HIGHBIT);
        return;
    }
    auto source = GetAS(name, type, aType);
    platform::AudioSource* as = source->mAS.get();
    if (!as) return;
    as->clip = clip;
    as->loop = loop;
    if (type == PlayType::OnShot && aType == AudioType::effect)
        as->PlayOneShot(clip);
    else
        as->Play();
}

void AudioMgr::Stop(const std::string& name) {
    auto it = asDic.find(name);
    if (it == asDic.end()) return;
    for (auto& s : it->second)
        if (s->IsPlay()) s->mAS->Stop();
}

float AudioMgr::GetVoice(AudioType type) {
    return voiceDic.try_emplace(type, 1.0f).first->second;
}

void AudioMgr::SetVoice(AudioType type, float v) {
    voiceDic[type] = v;
    auto it = audioTypeDic.find(type);
    if (it == audioTypeDic.end()) return;
    // Idle sources are skipped here; they pick up the stored volume when GetAS next hands them
    // out.
    for (auto& s : it->second)
        if (s->IsPlay()) s->mAS->set_volume(v);
}

platform::AudioClip* AudioMgr::GetAC(const std::string& name) {
    // An entry whose reference has gone null does not count as cached and is loaded again.
    if (auto it = audioDic.find(name); it != audioDic.end() && it->second) return it->second.get();
    if (!assets) return nullptr;
    platform::AudioClip* clip = assets->Load<platform::AudioClip>(name);
    if (!clip) return nullptr;
    AssetDic[name] = name;
    audioDic[name] = clip;
    return clip;
}

std::shared_ptr<AudioMgr::MAudioSource> AudioMgr::GetAS(const std::string& name, PlayType type,
                                                        AudioType aType) {
    std::shared_ptr<MAudioSource> source;
    if (auto it = asDic.find(name);
        type == PlayType::OnlyOne && it != asDic.end() && !it->second.empty()) {
        // The source is reused even while it is playing, and it keeps the category it was first
        // booked under.
        source = it->second.front();
    } else {
        auto idle =
            std::find_if(asList.begin(), asList.end(), [](const auto& s) { return !s->IsPlay(); });
        if (idle != asList.end()) {
            source = *idle;
            std::string oldClip = source->clipName;
            // Detach looks the source up by its old clipName and aType, so it has to run before
            // they are overwritten below.
            Detach(source);
            // The same clip taken again for itself stays loaded.
            if (asDic[oldClip].empty() && oldClip != name) ReleaseClip(oldClip);
        } else {
            source = std::make_shared<MAudioSource>();
            auto* as = gameObject()->AddComponent<platform::AudioSource>();
            as->playOnAwake = false;
            source->mAS = as;
            asList.push_back(source);
        }
        source->clipName = name;
        source->aType = aType;
        asDic[name].push_back(source);
        audioTypeDic[aType].push_back(source);
    }
    if (source->mAS) source->mAS->set_volume(GetVoice(source->aType));
    return source;
}

const AudioMgr::SourceList* AudioMgr::GetAllAS(const std::string& name) const {
    auto it = asDic.find(name);
    return it == asDic.end() ? nullptr : &it->second;
}

void AudioMgr::ClearNoUse() {
    for (size_t i = 0; i < asList.size();) {
        std::shared_ptr<MAudioSource> s = asList[i];
        if (s->IsPlay()) {
            ++i;
            continue;
        }
        // The index stays put after an erase because the next source slides into slot i. With
        // idle, playing, idle, slot 0 is erased, i moves to 1 past the playing one, and slot 1 is
        // erased.
        asList.erase(asList.begin() + static_cast<long>(i));
        Detach(s);
        if (asDic[s->clipName].empty()) ReleaseClip(s->clipName);
    }
}

void AudioMgr::DestroyAll() {
    // Clips go back to the group while AssetDic still lists them, one Release per loaded name.
    if (assets)
        for (auto& [name, path] : AssetDic)
            assets->Release(path);
    AssetDic.clear();
    voiceDic.clear();
    asDic.clear();
    name2Type.clear();
    audioTypeDic.clear();
    asList.clear();
    audioDic.clear();
    platform::Destroy(gameObject());
}

void AudioMgr::Detach(const std::shared_ptr<MAudioSource>& s) {
    std::erase(asDic[s->clipName], s);
    std::erase(audioTypeDic[s->aType], s);
}

void AudioMgr::ReleaseClip(const std::string& name) {
    audioDic.erase(name);
    auto it = AssetDic.find(name);
    if (it == AssetDic.end()) return;
    if (assets) assets->Release(it->second);
    AssetDic.erase(it);
}

}  // namespace LumBasic::Common
