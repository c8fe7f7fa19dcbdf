/*
 * Loads the Mintegral unit list, starts the SDK with it and makes advert units on request. OnInit
 * has to run first: it fills m_config, and while that is empty GetADType answers None and the
 * factories return null. A factory takes the matching entry from its own list and builds the unit
 * from it. The units keep a reference to this manager and go back to m_config when they unload, so
 * both must outlive them.
 */
#include "framework/ad/mintegral/ADMgr_Mintegral.h"

#include "foundation/CommonTool.h"
#include "framework/ad/ADUnitList.h"
#include "framework/ad/mintegral/ADAppWall_Mintegral.h"
#include "framework/ad/mintegral/ADInterstitialVideo_Mintegral.h"
#include "framework/ad/mintegral/ADInterstitial_Mintegral.h"
#include "framework/ad/mintegral/ADNative_Mintegral.h"
#include "framework/ad/mintegral/ADRewardedVideo_Mintegral.h"
#include "platform/ads/Mintegral.h"

namespace LumBasic::AD {

void ADMgr_Mintegral::OnInit() {
    ADMgr::OnInit();
    m_config = MintegralConfig::Load(std::string(ConfigPath) + "_Android");
    // With no list the SDK is not initialised here, and the empty m_config is what the later
    // checks in GetADType and the factories see.
    if (!m_config) return;
    // The SDK is initialised with the app's id and key before InitAllAds registers the units.
    platform::MintegralSdk::Init(m_config->AppID, m_config->AppKey);
    InitAllAds();
}

void ADMgr_Mintegral::InitAllAds() {
    using platform::MintegralSdk;
    // Dereferenced without a test, because OnInit calls this only after the config has loaded.
    auto& c = *m_config;
    // A list may be absent, or present with no entries; either way the SDK call for that kind is
    // skipped. The pointer-like test must come first, as empty() needs a list to look at.
    if (c.RewardedVideoInfo && !c.RewardedVideoInfo->empty()) {
        std::vector<std::string> ids;
        for (auto& e : *c.RewardedVideoInfo)
            ids.push_back(e.adUnitId);
        MintegralSdk::InitRewardedVideoSDK(ids);
    }
    if (c.InterstitialVideoInfo && !c.InterstitialVideoInfo->empty()) {
        std::vector<platform::MintegralInterstitialVideoUnit> units;
        for (auto& e : *c.InterstitialVideoInfo)
            units.push_back({e.adUnitId});
        MintegralSdk::InitInterstitialVideoSDK(units);
    }
    if (c.InterstitialInfo && !c.InterstitialInfo->empty()) {
        std::vector<platform::MintegralInterstitialUnit> units;
        for (auto& e : *c.InterstitialInfo)
            units.push_back({e.adUnitId, 0});
        MintegralSdk::InitInterstitialSDK(units);
    }
    if (c.AppWallInfo && !c.AppWallInfo->empty()) {
        std::vector<std::string> ids;
        for (auto& e : *c.AppWallInfo)
            ids.push_back(e.adUnitId);
        MintegralSdk::InitAppWallSDK(ids);
    }
    if (c.NativeInfo && !c.NativeInfo->empty()) {
        std::vector<platform::MintegralNativeUnit> units;
        for (auto& e : *c.NativeInfo)
            units.push_back(
                {e.adUnitId, e.fbId, false, 0, {platform::MintegralNativeTemplate{2, 3}}});
        MintegralSdk::InitNativeSDK(units);
    }
}

ADType ADMgr_Mintegral::GetADType(const std::string& id) {
    if (!m_config) return ADType::None;
    // The map is built on the first call with a config and then kept, so a list changed after that
    // would not be reflected in the answers.
    if (!TypeDic)
        TypeDic = KindsOf(std::pair{&m_config->RewardedVideoInfo, ADType::RewardedVideo},
                          std::pair{&m_config->InterstitialVideoInfo, ADType::InterstitialVideo},
                          std::pair{&m_config->InterstitialInfo, ADType::Interstitial},
                          std::pair{&m_config->AppWallInfo, ADType::AppWall},
                          std::pair{&m_config->NativeInfo, ADType::Native});
    return FindKind(*TypeDic, id);
}

std::unique_ptr<ADRewardedVideo> ADMgr_Mintegral::OnCreatRewardedVideo(const std::string& id) {
    if (!m_config) return nullptr;
    auto* e = TakeEntry(m_config->RewardedVideoInfo, id);
    // The machine id becomes the unit's user id, which goes to the SDK with the award id on each
    // show.
    return e ? std::make_unique<ADRewardedVideo_Mintegral>(*this, e->adUnitId, e->awardId,
                                                           CommonTool::GetMachineID())
             : nullptr;
}

std::unique_ptr<ADInterstitialVideo> ADMgr_Mintegral::OnCreatInterstitialVideo(
    const std::string& id) {
    if (!m_config) return nullptr;
    // A null entry means no unit is made. Otherwise the unit gets its own copy of the id, and on
    // unload it releases the entry by that id rather than by this pointer.
    auto* e = TakeEntry(m_config->InterstitialVideoInfo, id);
    return e ? std::make_unique<ADInterstitialVideo_Mintegral>(*this, e->adUnitId) : nullptr;
}

std::unique_ptr<ADInterstitial> ADMgr_Mintegral::OnCreatInterstitial(const std::string& id) {
    if (!m_config) return nullptr;
    auto* e = TakeEntry(m_config->InterstitialInfo, id);
    return e ? std::make_unique<ADInterstitial_Mintegral>(*this, e->adUnitId) : nullptr;
}

std::unique_ptr<ADAppWall> ADMgr_Mintegral::OnCreatAppWall(const std::string& id) {
    if (!m_config) return nullptr;
    auto* e = TakeEntry(m_config->AppWallInfo, id);
    return e ? std::make_unique<ADAppWall_Mintegral>(*this, e->adUnitId) : nullptr;
}

std::unique_ptr<ADNative> ADMgr_Mintegral::OnCreatNative(const std::string& id) {
    if (!m_config) return nullptr;
    // Native entries also carry fbId, which the unit sends along with its id when it pre-requests
    // an advert.
    auto* e = TakeEntry(m_config->NativeInfo, id);
    return e ? std::make_unique<ADNative_Mintegral>(*this, e->adUnitId, e->fbId) : nullptr;
}

}  // namespace LumBasic::AD
