#pragma once
#include <memory>

#include "framework/ad/ADLoadCycle.h"

namespace platform {
class AdMobInterstitialAd;
}

namespace LumBasic::AD {

class ADMgr_ADMOB;

// An AdMob interstitial: Success once the advert opened and was closed. The object being
// loaded and the one shown last are kept apart, so a new load leaves the shown one alone.
class ADInterstitial_ADMOB : public ADInterstitial, private ADLoadCycle {
public:
    ADInterstitial_ADMOB(ADMgr_ADMOB& mgr, std::string adUnitId);

    bool CanPlay() const override { return loadstate == 2; }
    std::string Id() const override { return adUnitId; }
    void OnLoad() override { StartLoading(); }
    void OnUpdate() override;
    void OnUnLoad() override;
    void Play() override;

    int continuousFailures() const { return __continuousfailure; }
    float nextLoadAt() const { return loadTimer; }

private:
    void LoadInner();
    void PlayInner();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdOpened();
    void HandleOnAdClosed();

    ADMgr_ADMOB& mgr;
    std::string adUnitId;
    std::shared_ptr<platform::AdMobInterstitialAd> interstitial_load;
    std::shared_ptr<platform::AdMobInterstitialAd> interstitial_play;
    bool __converted = false;
    int __continuousfailure = 0;
};

}  // namespace LumBasic::AD
