#include "platform/ads/Mintegral.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/ads/AdNetworks.h"

namespace platform {
namespace {

enum Kind { kRewarded, kInterstitialVideo, kInterstitial, kAppWall, kNative, kKinds };

struct SdkState {
    bool initialized = false;
    std::string appId, appKey;
    std::set<std::string> registered[kKinds];
    std::set<std::string> ready[kKinds];  // units holding a loaded advert
    std::string nativeCategory = "ALL";
    std::vector<MintegralNativeTemplate> nativeTemplates;
    std::vector<std::pair<std::string, std::string>> views;
    std::vector<std::string> appWalls;
    int campaigns = 0;
};
SdkState& S() {
    static SdkState s;
    return s;
}

const char* kNotRegistered = "the unit id is not registered with the SDK";

// A load for a registered unit: after the latency the unit holds an advert (`loaded`), or
// `failed` gets the network's message.
template <typename Loaded, typename Failed>
void Load(Kind kind, const std::string& unitId, Loaded loaded, Failed failed) {
    auto& net = MintegralSdk::Network();
    if (!S().registered[kind].count(unitId)) {
        net.After(0, [failed] { failed(kNotRegistered); });
        return;
    }
    net.RequestLoad(
        [kind, unitId, loaded] {
            S().ready[kind].insert(unitId);
            loaded();
        },
        [failed](const std::string& e) { failed(e); });
}

std::string CampaignList(int serial) {
    nlohmann::json c = {{"adId", std::to_string(1000 + serial)},
                        {"packageName", "com.example.game" + std::to_string(serial)},
                        {"appName", "Test game " + std::to_string(serial)},
                        {"appDesc", "A test campaign of the simulated network"},
                        {"appSize", "42"},
                        {"iconUrl", ""},
                        {"imageUrl", ""},
                        {"adCall", "Install"},
                        {"type", "1"},
                        {"timestamp", std::to_string(serial)},
                        {"dataTemplate", "2"},
                        {"index", std::to_string(serial)}};
    return nlohmann::json{{"objects", nlohmann::json::array({c})}}.dump();
}

}  // namespace

SimulatedAdNetwork& MintegralSdk::Network() {
    return AdNetworks::Mintegral();
}

void MintegralSdk::Init(const std::string& appId, const std::string& appKey) {
    S().initialized = true;
    S().appId = appId;
    S().appKey = appKey;
}
bool MintegralSdk::initialized() {
    return S().initialized;
}

void MintegralSdk::InitRewardedVideoSDK(const std::vector<std::string>& ids) {
    for (auto& id : ids)
        S().registered[kRewarded].insert(id);
}
void MintegralSdk::InitInterstitialVideoSDK(
    const std::vector<MintegralInterstitialVideoUnit>& units) {
    for (auto& u : units)
        S().registered[kInterstitialVideo].insert(u.adUnitId);
}
void MintegralSdk::InitInterstitialSDK(const std::vector<MintegralInterstitialUnit>& units) {
    for (auto& u : units)
        S().registered[kInterstitial].insert(u.adUnitId);
}
void MintegralSdk::InitAppWallSDK(const std::vector<std::string>& ids) {
    for (auto& id : ids)
        S().registered[kAppWall].insert(id);
}
void MintegralSdk::InitNativeSDK(const std::vector<MintegralNativeUnit>& units) {
    for (auto& u : units) {
        S().registered[kNative].insert(u.adUnitId);
        S().nativeCategory = u.adCategory == 0 ? "ALL" : std::to_string(u.adCategory);
        S().nativeTemplates = u.supportedTemplates;
    }
}

std::vector<std::string> MintegralSdk::RegisteredUnits() {
    std::vector<std::string> out;
    for (auto& set : S().registered)
        out.insert(out.end(), set.begin(), set.end());
    return out;
}

// Rewarded video ---------------------------------------------------------------------

bool MintegralSdk::IsVideoReadyToPlay(const std::string& unitId) {
    return S().ready[kRewarded].count(unitId) > 0;
}

void MintegralSdk::RequestRewardedVideo(const std::string& unitId) {
    Load(
        kRewarded, unitId, [unitId] { onRewardedVideoLoaded(unitId); },
        [](const std::string& e) { onRewardedVideoFailed(e); });
}

void MintegralSdk::ShowRewardedVideo(const std::string& unitId, const std::string& rewardId,
                                     const std::string&) {
    if (!S().ready[kRewarded].erase(unitId)) {
        Network().After(0, [] { onRewardedVideoShowFailed("no video is ready to play"); });
        return;
    }
    auto converted = std::make_shared<bool>(false);
    Network().Present(
        "rewarded video",
        {[] { onRewardedVideoShown(); }, [](const std::string& e) { onRewardedVideoShowFailed(e); },
         [converted] { *converted = true; },
         [converted, rewardId](bool) {
             onRewardedVideoClosed(MintegralRewardData{rewardId, 1, *converted});
         }});
}

// Interstitial video and interstitial -------------------------------------------------

void MintegralSdk::RequestInterstitialVideo(const std::string& unitId) {
    Load(
        kInterstitialVideo, unitId, [unitId] { onInterstitialVideoLoaded(unitId); },
        [](const std::string& e) { onInterstitialVideoFailed(e); });
}

void MintegralSdk::ShowInterstitialVideo(const std::string& unitId) {
    if (!S().ready[kInterstitialVideo].erase(unitId)) {
        Network().After(0, [] { onInterstitialVideoShowFailed("no video is ready to play"); });
        return;
    }
    Network().Present("interstitial video",
                      {[unitId] { onInterstitialVideoShown(unitId); },
                       [](const std::string& e) { onInterstitialVideoShowFailed(e); }, nullptr,
                       [unitId](bool) { onInterstitialVideoDismissed(unitId); }});
}

void MintegralSdk::RequestInterstitial(const std::string& unitId) {
    Load(
        kInterstitial, unitId, [] { onInterstitialLoaded(); },
        [](const std::string& e) { onInterstitialFailed(e); });
}

void MintegralSdk::ShowInterstitial(const std::string& unitId) {
    if (!S().ready[kInterstitial].erase(unitId)) {
        Network().After(0, [] { onInterstitialShowFailed("no interstitial is ready"); });
        return;
    }
    Network().Present("interstitial", {[] { onInterstitialShown(); },
                                       [](const std::string& e) { onInterstitialShowFailed(e); },
                                       nullptr, [](bool) { onInterstitialDismissed(); }});
}

void MintegralSdk::ShowAppWall(const std::string& unitId) {
    if (S().registered[kAppWall].count(unitId)) S().appWalls.push_back(unitId);
}
std::vector<std::string> MintegralSdk::AppWallsShown() {
    return S().appWalls;
}

// Native -----------------------------------------------------------------------------

std::string MintegralSdk::NativeCategoryName() {
    return S().nativeCategory;
}
std::vector<MintegralNativeTemplate> MintegralSdk::NativeTemplates() {
    return S().nativeTemplates;
}

void MintegralSdk::PreRequestNativeAd(const std::string& unitId, const std::string&,
                                      const std::string&,
                                      const std::vector<MintegralNativeTemplate>&) {
    // Caching ahead is the SDK's own business; a pre-request only needs a registered unit.
    (void)unitId;
}

void MintegralSdk::RequestNativeAd(const std::string& unitId) {
    Load(
        kNative, unitId,
        [] {
            int serial = ++S().campaigns;
            onNativeLoaded(CampaignList(serial));
        },
        [](const std::string& e) { onNativeFailed(e); });
}

void MintegralSdk::RegisterNativeView(const std::string& unitId, int, int, int, int,
                                      const std::string& campaignIndex) {
    S().views.emplace_back(unitId, campaignIndex);
    // A registered view counts one impression shortly after it is drawn.
    Network().After(SimulatedAdNetwork::kShowDelay,
                    [campaignIndex] { onNativeLoggingImpression(campaignIndex); });
}

void MintegralSdk::UnRegisterNativeView(const std::string& unitId,
                                        const std::string& campaignIndex) {
    std::erase(S().views, std::make_pair(unitId, campaignIndex));
}

std::vector<std::pair<std::string, std::string>> MintegralSdk::RegisteredViews() {
    return S().views;
}

void MintegralSdk::Reset() {
    S() = SdkState{};
    for (auto* e :
         {&onRewardedVideoLoaded, &onRewardedVideoFailed, &onRewardedVideoShowFailed,
          &onInterstitialVideoLoaded, &onInterstitialVideoFailed, &onInterstitialVideoShown,
          &onInterstitialVideoShowFailed, &onInterstitialVideoDismissed, &onInterstitialFailed,
          &onInterstitialShowFailed, &onNativeLoaded, &onNativeFailed, &onNativeLoggingImpression})
        e->Clear();
    onRewardedVideoShown.Clear();
    onRewardedVideoClosed.Clear();
    onInterstitialLoaded.Clear();
    onInterstitialShown.Clear();
    onInterstitialDismissed.Clear();
}

}  // namespace platform
