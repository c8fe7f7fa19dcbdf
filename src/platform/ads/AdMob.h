#pragma once
// The AdMob network as this machine simulates it: the SDK's initialisation, its rewarded,
// interstitial, banner and custom-template native adverts with their events. Every event
// is raised on the network's own thread (see SimulatedAdNetwork), never on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

class SimulatedAdNetwork;

struct AdMobAdRequest {};  // the adapters send requests without options

struct AdMobReward {
    std::string type = "coins";
    double amount = 1;
};

// A picture asset of a native advert: RGBA pixels, row by row.
struct AdMobImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class AdMobSdk {
public:
    static void Initialize(const std::string& appId);
    static bool initialized();
    static const std::string& appId();
    static SimulatedAdNetwork& Network();
    static void Reset();
};

class AdMobRewardedAd : public std::enable_shared_from_this<AdMobRewardedAd> {
public:
    static std::shared_ptr<AdMobRewardedAd> Create(std::string adUnitId);
    void LoadAd(const AdMobAdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Show();
    // Detaches every handler: answers still on their way reach nobody.
    void ClearHandlers();

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<std::string> OnAdFailedToShow;
    Event<AdMobReward> OnUserEarnedReward;
    Event<> OnAdClosed;

    const std::string& adUnitId() const { return adUnitId_; }

private:
    explicit AdMobRewardedAd(std::string id) : adUnitId_(std::move(id)) {}
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
};

class AdMobInterstitialAd : public std::enable_shared_from_this<AdMobInterstitialAd> {
public:
    static std::shared_ptr<AdMobInterstitialAd> Create(std::string adUnitId);
    void LoadAd(const AdMobAdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Show();
    // Releases the advert; no event is raised for it afterwards.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;

private:
    explicit AdMobInterstitialAd(std::string id) : adUnitId_(std::move(id)) {}
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool destroyed_ = false;
};

enum class AdMobAdSize { SmartBanner };
enum class AdMobAdPosition { Top, Bottom };

class AdMobBannerView : public std::enable_shared_from_this<AdMobBannerView> {
public:
    static std::shared_ptr<AdMobBannerView> Create(std::string adUnitId, AdMobAdSize size,
                                                   AdMobAdPosition position);
    void LoadAd(const AdMobAdRequest& request);
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    void Destroy();
    // The user taps the banner: it opens, and the application is left for the advertiser.
    void Click();

    bool visible() const { return visible_ && !destroyed_; }
    // The banner views on screen now (main thread), for the window's banner strips.
    static std::vector<std::shared_ptr<AdMobBannerView>> Shown();
    bool destroyed() const { return destroyed_; }
    AdMobAdPosition position() const { return position_; }
    // How many banners have been delivered into this view.
    int loads() const { return loads_; }

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

private:
    AdMobBannerView(std::string id, AdMobAdPosition position)
        : adUnitId_(std::move(id)), position_(position) {}
    std::string adUnitId_;
    AdMobAdPosition position_;
    bool loading_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
    int loads_ = 0;
};

class AdMobCustomNativeTemplateAd {
public:
    AdMobCustomNativeTemplateAd(std::string templateId, int serial);
    const std::string& templateId() const { return templateId_; }
    // The picture asset of that name, or null when the template has none.
    std::shared_ptr<const AdMobImage> GetImage(const std::string& assetName) const;
    // The text asset of that name, or "" when the template has none.
    std::string GetText(const std::string& assetName) const;
    void RecordImpression() { ++impressions_; }
    void PerformClick(const std::string& assetName);

    int impressions() const { return impressions_; }
    const std::vector<std::string>& clicks() const { return clicks_; }

private:
    std::string templateId_;
    int serial_;
    int impressions_ = 0;
    std::vector<std::string> clicks_;
};

class AdMobCustomNativeAdLoader : public std::enable_shared_from_this<AdMobCustomNativeAdLoader> {
public:
    static std::shared_ptr<AdMobCustomNativeAdLoader> Create(std::string adUnitId,
                                                             std::vector<std::string> templateIds);
    void LoadAd(const AdMobAdRequest& request);

    Event<std::shared_ptr<AdMobCustomNativeTemplateAd>> OnCustomNativeTemplateAdLoaded;
    Event<std::string> OnAdFailedToLoad;

private:
    AdMobCustomNativeAdLoader(std::string id, std::vector<std::string> templates)
        : adUnitId_(std::move(id)), templateIds_(std::move(templates)) {}
    std::string adUnitId_;
    std::vector<std::string> templateIds_;
    int serial_ = 0;
};

}  // namespace platform
