/*
 * Connects the shared interstitial unit template to the SDK's interstitial video calls, events and
 * config list. Subscribe adds five handlers and returns their tokens, and Unsubscribe needs that
 * same array to remove them. The functions keep no state of their own, so the caller has to store
 * the tokens.
 */
#include "framework/ad/mintegral/ADInterstitialVideo_Mintegral.h"

#include "framework/ad/ADUnitList.h"
#include "framework/ad/mintegral/ADMgr_Mintegral.h"
#include "platform/ads/Mintegral.h"

namespace LumBasic::AD {

using platform::MintegralSdk;

void InterstitialVideoCalls::Request(const std::string& unitId) {
    MintegralSdk::RequestInterstitialVideo(unitId);
}
void InterstitialVideoCalls::Show(const std::string& unitId) {
    MintegralSdk::ShowInterstitialVideo(unitId);
}

InterstitialVideoCalls::Subscription InterstitialVideoCalls::Subscribe(
    std::function<void()> loaded, std::function<void()> failed, std::function<void()> shown,
    std::function<void()> shownFailed, std::function<void()> dismissed) {
    // The generic lambdas drop whatever arguments an event carries. A braced list is evaluated
    // left to right, so the handlers are added, and their tokens stored, in the order loaded,
    // failed, shown, show failed, dismissed.
    return {MintegralSdk::events().onInterstitialVideoLoaded.Add([loaded](auto&&...) { loaded(); }),
            MintegralSdk::events().onInterstitialVideoFailed.Add([failed](auto&&...) { failed(); }),
            MintegralSdk::events().onInterstitialVideoShown.Add([shown](auto&&...) { shown(); }),
            MintegralSdk::events().onInterstitialVideoShowFailed.Add(
                [shownFailed](auto&&...) { shownFailed(); }),
            MintegralSdk::events().onInterstitialVideoDismissed.Add(
                [dismissed](auto&&...) { dismissed(); })};
}

void InterstitialVideoCalls::Unsubscribe(const Subscription& t) {
    // Each index must match the position in Subscribe's list, or a token would go to an event that
    // did not issue it.
    MintegralSdk::events().onInterstitialVideoLoaded.Remove(t[0]);
    MintegralSdk::events().onInterstitialVideoFailed.Remove(t[1]);
    MintegralSdk::events().onInterstitialVideoShown.Remove(t[2]);
    MintegralSdk::events().onInterstitialVideoShowFailed.Remove(t[3]);
    MintegralSdk::events().onInterstitialVideoDismissed.Remove(t[4]);
}

void InterstitialVideoCalls::Release(ADMgr_Mintegral& mgr, const std::string& unitId) {
    ReleaseEntry(mgr.m_config->InterstitialVideoInfo, unitId);
}

}  // namespace LumBasic::AD
