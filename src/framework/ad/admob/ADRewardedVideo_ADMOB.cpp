/*
 * Drives one AdMob rewarded video through load, show and close, leaving the waiting and retrying
 * to the load cycle base. OnUpdate hands LoadInner to that cycle, LoadInner binds the ad's events,
 * and the handlers pass each outcome back to the cycle. Reward and close arrive as separate
 * events, so __converted carries the first over to the second.
 */
#include "framework/ad/admob/ADRewardedVideo_ADMOB.h"

#include "framework/ad/ADUnitList.h"
#include "framework/ad/admob/ADMgr_ADMOB.h"
#include "platform/ads/AdMob.h"

namespace LumBasic::AD {

ADRewardedVideo_ADMOB::ADRewardedVideo_ADMOB(ADMgr_ADMOB& m, std::string id)
    : mgr(m), adUnitId(std::move(id)) {}

void ADRewardedVideo_ADMOB::OnUpdate() {
    UpdateLoading([this] { LoadInner(); });
    UpdatePendingShow(*this);
}

void ADRewardedVideo_ADMOB::Play() {
    RequestShow(CanPlay(), PlayTimeOut, [this] { PlayInner(); });
}

void ADRewardedVideo_ADMOB::LoadInner() {
    rewardedAd = platform::AdMobRewardedAd::Create(adUnitId);
    // The handlers are bound before LoadAd is called, so an outcome cannot arrive before there is
    // something to receive it.
    rewardedAd->OnAdLoaded.Add(Guard([this] { HandleRewardedAdLoaded(); }));
    rewardedAd->OnAdFailedToLoad.Add(
        Guard([this](const std::string&) { HandleRewardedAdFailedToLoad(); }));
    rewardedAd->OnAdOpening.Add(Guard([this] { HandleRewardedAdOpening(); }));
    rewardedAd->OnAdFailedToShow.Add(
        Guard([this](const std::string&) { HandleRewardedAdFailedToShow(); }));
    rewardedAd->OnUserEarnedReward.Add(
        Guard([this](const platform::AdMobReward&) { HandleUserEarnedReward(); }));
    rewardedAd->OnAdClosed.Add(Guard([this] { HandleRewardedAdClosed(); }));
    rewardedAd->LoadAd(platform::AdMobAdRequest{});
}

void ADRewardedVideo_ADMOB::PlayInner() {
    // Cleared before each show, so a reward earned in an earlier video cannot count for this one.
    __converted = false;
    rewardedAd->Show();
}

void ADRewardedVideo_ADMOB::HandleRewardedAdLoaded() {
    __continuousfailure = 0;
    Loaded([this] { Play(); });
}

void ADRewardedVideo_ADMOB::HandleRewardedAdFailedToLoad() {
    // Incremented before the delay is worked out: the first failure in a row passes 1 to
    // RetryDelay, the second passes 2, and a successful load starts the count again from 0.
    ++__continuousfailure;
    LoadFailed(ADMgr_ADMOB::RetryDelay(__continuousfailure));
}

void ADRewardedVideo_ADMOB::HandleRewardedAdOpening() {
    ShowStarted();
}
void ADRewardedVideo_ADMOB::HandleRewardedAdFailedToShow() {
    ShowFailed(*this);
}
void ADRewardedVideo_ADMOB::HandleUserEarnedReward() {
    __converted = true;
}

void ADRewardedVideo_ADMOB::HandleRewardedAdClosed() {
    Closed(*this, __converted ? Result::Success : Result::Fail);
}

void ADRewardedVideo_ADMOB::OnUnLoad() {
    ReleaseEntry(mgr.m_config->RewardedVideoInfo, adUnitId);
}

}  // namespace LumBasic::AD
