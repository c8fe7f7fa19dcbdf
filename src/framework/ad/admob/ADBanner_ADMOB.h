#pragma once
#include <memory>

#include "framework/ad/ADLoadCycle.h"

namespace platform {
class AdMobBannerView;
}

namespace LumBasic::AD {

class ADMgr_ADMOB;

// An AdMob banner: one view reused for every load. A shown banner is refreshed every
// minSwithDur seconds (plus the load time) until Close(); each time the user opens it one
// Success is reported.
class ADBanner_ADMOB : public ADBanner, private ADLoadCycle {
public:
    ADBanner_ADMOB(ADMgr_ADMOB& mgr, std::string adUnitId, bool istop);

    bool CanPlay() const override { return loadstate == 2; }
    std::string Id() const override { return adUnitId; }
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnLoad() override;
    void Play() override;
    void Close() override;

    platform::AdMobBannerView* view() const { return bannerView.get(); }

private:
    void LoadInner();
    void PlayInner();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdOpened();
    void HandleOnAdClosed() {}
    void HandleOnAdLeavingApplication() {}

    ADMgr_ADMOB& mgr;
    std::string adUnitId;
    std::shared_ptr<platform::AdMobBannerView> bannerView;
    bool istop;
};

}  // namespace LumBasic::AD
