/*
 * Reads the AdMob configuration and makes ad units from its entries. OnInit has to come first:
 * without a configuration GetADType answers None and the creators return null. TakeEntry marks an
 * entry as used, and units such as the banner free it in OnUnLoad, so m_config is the shared
 * record of which ids are taken.
 */
#include "framework/ad/admob/ADMgr_ADMOB.h"

#include <algorithm>

#include "framework/ad/ADUnitList.h"
#include "framework/ad/admob/ADBanner_ADMOB.h"
#include "framework/ad/admob/ADInterstitial_ADMOB.h"
#include "framework/ad/admob/ADNative_ADMOB.h"
#include "framework/ad/admob/ADRewardedVideo_ADMOB.h"
#include "platform/ads/AdMob.h"

namespace LumBasic::AD {

void ADMgr_ADMOB::OnInit() {
    ADMgr::OnInit();
    m_config = ADMOBConfig::Load(std::string(ConfigPath) + "_Android");
    if (m_config) platform::AdMobSdk::Initialize(m_config->AppID);
}

ADType ADMgr_ADMOB::GetADType(const std::string& id) {
    if (!m_config) return ADType::None;
    // Built on first use and then kept, so ids changed in m_config later would not be seen.
    if (!TypeDic)
        TypeDic = KindsOf(std::pair{&m_config->RewardedVideoInfo, ADType::RewardedVideo},
                          std::pair{&m_config->InterstitialInfo, ADType::Interstitial},
                          std::pair{&m_config->BannerInfo, ADType::Banner},
                          std::pair{&m_config->NativeInfo, ADType::Native});
    return FindKind(*TypeDic, id);
}

// Failures one to three wait 5 s each, the fourth 20 s, the fifth 25 s; from the sixteenth on the
// wait stays at 80 s.
float ADMgr_ADMOB::RetryDelay(int n) {
    if (n < 4) return 5;
    return std::clamp(static_cast<float>(n) * 5.0f, 15.0f, 80.0f);
}

std::unique_ptr<ADRewardedVideo> ADMgr_ADMOB::OnCreatRewardedVideo(const std::string& id) {
    if (!m_config) return nullptr;
    auto* e = TakeEntry(m_config->RewardedVideoInfo, id);
    // The id is taken from the entry because the argument may be empty, which means any free
    // entry.
    return e ? std::make_unique<ADRewardedVideo_ADMOB>(*this, e->adUnitId) : nullptr;
}

std::unique_ptr<ADInterstitial> ADMgr_ADMOB::OnCreatInterstitial(const std::string& id) {
    if (!m_config) return nullptr;
    auto* e = TakeEntry(m_config->InterstitialInfo, id);
    return e ? std::make_unique<ADInterstitial_ADMOB>(*this, e->adUnitId) : nullptr;
}

std::unique_ptr<ADBanner> ADMgr_ADMOB::OnCreatBanner(const std::string& id) {
    if (!m_config) return nullptr;
    auto* e = TakeEntry(m_config->BannerInfo, id);
    return e ? std::make_unique<ADBanner_ADMOB>(*this, e->adUnitId, e->isTop) : nullptr;
}

std::unique_ptr<ADNative> ADMgr_ADMOB::OnCreatNative(const std::string& id) {
    if (!m_config) return nullptr;
    auto* e = TakeEntry(m_config->NativeInfo, id);
    // The unit keeps its own copies and finds its entry again by adUnitId, so it holds no pointer
    // into the list.
    return e ? std::make_unique<ADNative_ADMOB>(*this, e->adUnitId, e->templateId) : nullptr;
}

}  // namespace LumBasic::AD
