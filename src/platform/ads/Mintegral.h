#pragma once
// The Mintegral network as this machine simulates it. Unlike AdMob it is one global
// service: units are registered by id per kind at start-up, requests and shows name the
// unit id, and its events are global (every listener of a kind hears every event of that
// kind). Events are raised on the network's own thread (see SimulatedAdNetwork).
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

class SimulatedAdNetwork;

struct MintegralInterstitialVideoUnit {
    std::string adUnitId;
};
struct MintegralInterstitialUnit {
    std::string adUnitId;
    int adCategory = 0;  // 0: all categories
};
struct MintegralNativeTemplate {
    int templateType = 2;  // 2: big image
    int adsNum = 1;
};
struct MintegralNativeUnit {
    std::string adUnitId;
    std::string fbPlacementId;
    bool autoCacheImage = false;
    int adCategory = 0;
    std::vector<MintegralNativeTemplate> supportedTemplates;
};
struct MintegralRewardData {
    std::string rewardName;
    float rewardAmount = 0;
    bool converted = false;
};

class MintegralSdk {
public:
    static void Init(const std::string& appId, const std::string& appKey);
    static void InitRewardedVideoSDK(const std::vector<std::string>& unitIds);
    static void InitInterstitialVideoSDK(const std::vector<MintegralInterstitialVideoUnit>& units);
    static void InitInterstitialSDK(const std::vector<MintegralInterstitialUnit>& units);
    static void InitAppWallSDK(const std::vector<std::string>& unitIds);
    static void InitNativeSDK(const std::vector<MintegralNativeUnit>& units);

    static bool IsVideoReadyToPlay(const std::string& unitId);
    static void RequestRewardedVideo(const std::string& unitId);
    static void ShowRewardedVideo(const std::string& unitId, const std::string& rewardId,
                                  const std::string& userId);
    static void RequestInterstitialVideo(const std::string& unitId);
    static void ShowInterstitialVideo(const std::string& unitId);
    static void RequestInterstitial(const std::string& unitId);
    static void ShowInterstitial(const std::string& unitId);
    static void ShowAppWall(const std::string& unitId);

    // The native settings the SDK holds: the category and templates of the native units
    // registered last.
    static std::string NativeCategoryName();
    static std::vector<MintegralNativeTemplate> NativeTemplates();
    static void PreRequestNativeAd(const std::string& unitId, const std::string& fbPlacementId,
                                   const std::string& categoryName,
                                   const std::vector<MintegralNativeTemplate>& templates);
    static void RequestNativeAd(const std::string& unitId);
    static void RegisterNativeView(const std::string& unitId, int left, int top, int width,
                                   int height, const std::string& campaignIndex);
    static void UnRegisterNativeView(const std::string& unitId, const std::string& campaignIndex);

    // What the simulated service has seen (the app wall shown, views registered ...).
    static bool initialized();
    static std::vector<std::string> RegisteredUnits();
    static std::vector<std::pair<std::string, std::string>> RegisteredViews();
    static std::vector<std::string> AppWallsShown();
    static SimulatedAdNetwork& Network();
    // Forgets registrations, held adverts and every handler (a fresh run).
    static void Reset();

    // The SDK's global events. They belong to the running engine (see State): a new engine
    // starts with none of an old one's handlers.
    struct Events {
        Event<std::string> onRewardedVideoLoaded;
        Event<std::string> onRewardedVideoFailed;
        Event<> onRewardedVideoShown;
        Event<std::string> onRewardedVideoShowFailed;
        Event<MintegralRewardData> onRewardedVideoClosed;
        Event<std::string> onInterstitialVideoLoaded;
        Event<std::string> onInterstitialVideoFailed;
        Event<std::string> onInterstitialVideoShown;
        Event<std::string> onInterstitialVideoShowFailed;
        Event<std::string> onInterstitialVideoDismissed;
        Event<> onInterstitialLoaded;
        Event<std::string> onInterstitialFailed;
        Event<> onInterstitialShown;
        Event<std::string> onInterstitialShowFailed;
        Event<> onInterstitialDismissed;
        Event<std::string> onNativeLoaded;
        Event<std::string> onNativeFailed;
        Event<std::string> onNativeLoggingImpression;
    };
    static Events& events();

    // The SDK's events and holdings for one engine. The engine's ad networks service owns
    // the one Open returns, which becomes the live state until it goes; without a live
    // state (no engine) calls reach a detached one that a new engine clears.
    struct State;
    static std::shared_ptr<State> Open();
};

}  // namespace platform
