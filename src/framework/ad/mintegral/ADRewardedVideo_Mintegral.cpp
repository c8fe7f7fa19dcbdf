/*
 * Runs one Mintegral rewarded video from request to result. OnLoad sets the starting state and
 * adds the event handlers, and OnUpdate then hands the SDK request to the load cycle and tends a
 * waiting show. The handlers turn SDK events into steps of that cycle. OnUnLoad belongs after
 * OnLoad, since it removes the handlers by the tokens stored there.
 */
#include "framework/ad/mintegral/ADRewardedVideo_Mintegral.h"

#include "framework/ad/ADUnitList.h"
#include "framework/ad/mintegral/ADMgr_Mintegral.h"
#include "platform/ads/Mintegral.h"

namespace LumBasic::AD {

using platform::MintegralSdk;

ADRewardedVideo_Mintegral::ADRewardedVideo_Mintegral(ADMgr_Mintegral& m, std::string id,
                                                     std::string reward, std::string user)
    : mgr(m), adUnitId(std::move(id)), rewardId(std::move(reward)), userId(std::move(user)) {}

void ADRewardedVideo_Mintegral::OnLoad() {
    // The SDK may already hold a video for this unit.
    if (MintegralSdk::IsVideoReadyToPlay(adUnitId))
        loadstate = 2;
    else
        StartLoading();
    // Slots 0 to 4 hold the tokens for loaded, failed, shown, show failed and closed, and OnUnLoad
    // must remove them by the same slots.
    tokens_[0] = MintegralSdk::events().onRewardedVideoLoaded.Add(
        Guard([this](const std::string&) { onRewardedVideoLoadedEvent(); }));
    tokens_[1] = MintegralSdk::events().onRewardedVideoFailed.Add(
        Guard([this](const std::string&) { OnRewardedVideoFailedEvent(); }));
    tokens_[2] = MintegralSdk::events().onRewardedVideoShown.Add(
        Guard([this] { onRewardedVideoShownEvent(); }));
    tokens_[3] = MintegralSdk::events().onRewardedVideoShowFailed.Add(
        Guard([this](const std::string&) { onRewardedVideoShownFailedEvent(); }));
    tokens_[4] = MintegralSdk::events().onRewardedVideoClosed.Add(
        Guard([this](const platform::MintegralRewardData& r) { onRewardedVideoClosedEvent(r); }));
}

void ADRewardedVideo_Mintegral::OnUpdate() {
    UpdateLoading([this] { MintegralSdk::RequestRewardedVideo(adUnitId); });
    UpdatePendingShow(*this);
}

void ADRewardedVideo_Mintegral::Play() {
    // The SDK call is handed over as a callback, so a Play that comes before the video is loaded
    // can wait; onRewardedVideoLoadedEvent passes Play to the cycle for that case.
    RequestShow(CanPlay(), PlayTimeOut,
                [this] { MintegralSdk::ShowRewardedVideo(adUnitId, rewardId, userId); });
}

void ADRewardedVideo_Mintegral::onRewardedVideoLoadedEvent() {
    Loaded([this] { Play(); });
}
void ADRewardedVideo_Mintegral::OnRewardedVideoFailedEvent() {
    // Retries after 5 s, where the Mintegral interstitial kinds wait 3 s.
    LoadFailed(5);
}
void ADRewardedVideo_Mintegral::onRewardedVideoShownEvent() {
    ShowStarted();
}
void ADRewardedVideo_Mintegral::onRewardedVideoShownFailedEvent() {
    ShowFailed(*this);
}

void ADRewardedVideo_Mintegral::onRewardedVideoClosedEvent(const platform::MintegralRewardData& r) {
    // The closed event itself says whether the reward was earned, so no flag has to be kept
    // between the show and the close.
    Closed(*this, r.converted ? Result::Success : Result::Fail);
}

void ADRewardedVideo_Mintegral::OnUnLoad() {
    ReleaseEntry(mgr.m_config->RewardedVideoInfo, adUnitId);
    MintegralSdk::events().onRewardedVideoLoaded.Remove(tokens_[0]);
    MintegralSdk::events().onRewardedVideoFailed.Remove(tokens_[1]);
    MintegralSdk::events().onRewardedVideoShown.Remove(tokens_[2]);
    MintegralSdk::events().onRewardedVideoShowFailed.Remove(tokens_[3]);
    MintegralSdk::events().onRewardedVideoClosed.Remove(tokens_[4]);
}

}  // namespace LumBasic::AD
