/*
 * Maps the operations of the shared unit template onto the SDK's plain interstitial calls, with
 * InterstitialInfo as the list a unit is released to. The template asks for a load or a show by
 * unit id and hears the outcome through the callbacks given to Subscribe. The token array is the
 * only link between Subscribe and Unsubscribe, and the unit holds it in between.
 */
#include "framework/ad/mintegral/ADInterstitial_Mintegral.h"

#include "framework/ad/ADUnitList.h"
#include "framework/ad/mintegral/ADMgr_Mintegral.h"
#include "platform/ads/Mintegral.h"

namespace LumBasic::AD {

using platform::MintegralSdk;

void InterstitialCalls::Request(const std::string& unitId) {
    MintegralSdk::RequestInterstitial(unitId);
}
void InterstitialCalls::Show(const std::string& unitId) {
    MintegralSdk::ShowInterstitial(unitId);
}

InterstitialCalls::Subscription InterstitialCalls::Subscribe(std::function<void()> loaded,
                                                             std::function<void()> failed,
                                                             std::function<void()> shown,
                                                             std::function<void()> shownFailed,
                                                             std::function<void()> dismissed) {
    // Each lambda copies its callback, so the SDK's event does not depend on the parameters of
    // this call. Event arguments are discarded, which includes any unit id among them.
    return {MintegralSdk::events().onInterstitialLoaded.Add([loaded](auto&&...) { loaded(); }),
            MintegralSdk::events().onInterstitialFailed.Add([failed](auto&&...) { failed(); }),
            MintegralSdk::events().onInterstitialShown.Add([shown](auto&&...) { shown(); }),
            MintegralSdk::events().onInterstitialShowFailed.Add(
                [shownFailed](auto&&...) { shownFailed(); }),
            MintegralSdk::events().onInterstitialDismissed.Add(
                [dismissed](auto&&...) { dismissed(); })};
}

void InterstitialCalls::Unsubscribe(const Subscription& t) {
    // Slots 0 to 4 mirror the order of the list in Subscribe; a change to one needs the same
    // change in the other.
    MintegralSdk::events().onInterstitialLoaded.Remove(t[0]);
    MintegralSdk::events().onInterstitialFailed.Remove(t[1]);
    MintegralSdk::events().onInterstitialShown.Remove(t[2]);
    MintegralSdk::events().onInterstitialShowFailed.Remove(t[3]);
    MintegralSdk::events().onInterstitialDismissed.Remove(t[4]);
}

void InterstitialCalls::Release(ADMgr_Mintegral& mgr, const std::string& unitId) {
    ReleaseEntry(mgr.m_config->InterstitialInfo, unitId);
}

}  // namespace LumBasic::AD
