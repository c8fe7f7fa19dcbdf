#pragma once
#include <memory>

#include "framework/ad/ADLoadCycle.h"

namespace platform {
class AdMobRewardedAd;
}

namespace LumBasic::AD {

class ADMgr_ADMOB;

// An AdMob rewarded video: a fresh rewarded-ad object per load; Success only when the
// reward was earned before the advert closed.
class ADRewardedVideo_ADMOB : public ADRewardedVideo, private ADLoadCycle {
public:
    ADRewardedVideo_ADMOB(ADMgr_ADMOB& mgr, std::string adUnitId);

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
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

    ADMgr_ADMOB& mgr;
    std::string adUnitId;
    std::shared_ptr<platform::AdMobRewardedAd> rewardedAd;
    bool __converted = false;
    int __continuousfailure = 0;
};

}  // namespace LumBasic::AD
