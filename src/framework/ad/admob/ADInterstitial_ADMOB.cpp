/*
 * Loads and shows interstitials one after another, with a fresh SDK object for each load. The load
 * cycle calls LoadInner when a request is due, PlayInner moves the loaded object over to
 * interstitial_play, and the opened and closed events decide the result.
 */
#include "framework/ad/admob/ADInterstitial_ADMOB.h"

#include "framework/ad/ADUnitList.h"
#include "framework/ad/admob/ADMgr_ADMOB.h"
#include "platform/ads/AdMob.h"

namespace LumBasic::AD {

ADInterstitial_ADMOB::ADInterstitial_ADMOB(ADMgr_ADMOB& m, std::string id)
    : mgr(m), adUnitId(std::move(id)) {}

void ADInterstitial_ADMOB::OnUpdate() {
    UpdateLoading([this] { LoadInner(); });
    UpdatePendingShow(*this);
}

void ADInterstitial_ADMOB::Play() {
    RequestShow(CanPlay(), PlayTimeOut, [this] { PlayInner(); });
}

void ADInterstitial_ADMOB::LoadInner() {
    // An object still held here was not shown, since PlayInner moves it out.
    if (interstitial_load) interstitial_load->Destroy();
    interstitial_load = platform::AdMobInterstitialAd::Create(adUnitId);
    // Handlers are added before the request, so that no result arrives unheard.
    interstitial_load->OnAdLoaded.Add(Guard([this] { HandleOnAdLoaded(); }));
    interstitial_load->OnAdFailedToLoad.Add(
        Guard([this](const std::string&) { HandleOnAdFailedToLoad(); }));
    interstitial_load->OnAdOpening.Add(Guard([this] { HandleOnAdOpened(); }));
    interstitial_load->OnAdClosed.Add(Guard([this] { HandleOnAdClosed(); }));
    interstitial_load->LoadAd(platform::AdMobAdRequest{});
}

void ADInterstitial_ADMOB::PlayInner() {
    // Cleared for each show, so that an earlier opening does not count for this one.
    __converted = false;
    if (interstitial_play) interstitial_play->Destroy();
    interstitial_play = std::move(interstitial_load);
    interstitial_load.reset();
    if (interstitial_play)
        interstitial_play->Show();
    else
        ShowFailed(*this);
}

void ADInterstitial_ADMOB::HandleOnAdLoaded() {
    __continuousfailure = 0;
    Loaded([this] { Play(); });
}

void ADInterstitial_ADMOB::HandleOnAdFailedToLoad() {
    ++__continuousfailure;
    // The count includes this failure: the third in a row waits 5 s, the fourth 20 s.
    LoadFailed(ADMgr_ADMOB::RetryDelay(__continuousfailure));
}

void ADInterstitial_ADMOB::HandleOnAdOpened() {
    // Opening uses the advert up, so CanPlay turns false and the next load is due at once, while
    // this advert is still on screen.
    loadstate = 0;
    __converted = true;
    loadTimer = Now();
}

void ADInterstitial_ADMOB::HandleOnAdClosed() {
    // Closed without having opened: the advert is used up all the same, so a new one is
    // requested (otherwise the unit would count an advert it no longer holds as ready).
    if (!__converted) StartLoading();
    Closed(*this, __converted ? Result::Success : Result::Fail);
}

void ADInterstitial_ADMOB::OnUnLoad() {
    ReleaseEntry(mgr.m_config->InterstitialInfo, adUnitId);
    if (interstitial_load) interstitial_load->Destroy();
    if (interstitial_play) interstitial_play->Destroy();
}

}  // namespace LumBasic::AD
