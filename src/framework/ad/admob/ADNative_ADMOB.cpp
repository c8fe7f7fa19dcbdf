/*
 * Runs a native advert that keeps being replaced in one window. The loaded event only stores the
 * advert and sets loadstate; OnUpdate starts a waiting show, and PlayInner hands the advert to the
 * window. Once minSwithDur has passed, OnUpdate turns the running show back into a waiting one,
 * which the next loaded advert fulfils.
 */
#include "framework/ad/admob/ADNative_ADMOB.h"

#include <limits>

#include "framework/ad/ADUnitList.h"
#include "framework/ad/NativeWindowHost.h"
#include "framework/ad/admob/ADMOBlNativeWindow.h"
#include "framework/ad/admob/ADMgr_ADMOB.h"
#include "platform/ads/AdMob.h"

namespace LumBasic::AD {

ADNative_ADMOB::ADNative_ADMOB(ADMgr_ADMOB& m, std::string id, std::string templ)
    : mgr(m), adUnitId(std::move(id)), templateId(std::move(templ)) {}

void ADNative_ADMOB::OnLoad() {
    // Empty when the template is missing. Loading goes on regardless, so later uses check the
    // window first.
    window = NativeWindowHost::Create<ADMOBlNativeWindow>("ADMOBlNativeWindow", true);
    adLoader = platform::AdMobCustomNativeAdLoader::Create(adUnitId, {templateId});
    loadedToken_ = adLoader->OnCustomNativeTemplateAdLoaded.Add(
        Guard([this](std::shared_ptr<platform::AdMobCustomNativeTemplateAd> ad) {
            HandleCustomNativeAdLoaded(std::move(ad));
        }));
    failedToken_ = adLoader->OnAdFailedToLoad.Add(
        Guard([this](const std::string&) { HandleNativeAdFailedToLoad(); }));
    StartLoading();
}

void ADNative_ADMOB::OnUpdate() {
    UpdateLoading([this] { LoadInner(); });
    float now = Now();
    if (playstate == 2 && now > playTimer) {
        // The advert on screen stays until the next one is ready.
        playTimer = std::numeric_limits<float>::max();
        // Waiting with the largest timer value has no end, so a late replacement does not report
        // Fail; only a show requested through Play can time out below.
        playstate = 1;
    }
    if (playstate == 1) {
        if (CanPlay()) {
            playstate = 0;
            Play();
        } else if (now > playTimer) {
            SendResult(Result::Fail);
            playstate = 0;
        }
    }
}

void ADNative_ADMOB::Play() {
    RequestShow(CanPlay(), PlayTimeOut, [this] { PlayInner(); });
}

void ADNative_ADMOB::LoadInner() {
    adLoader->LoadAd(platform::AdMobAdRequest{});
}

void ADNative_ADMOB::PlayInner() {
    if (auto* w = window.get()) {
        NativeWindowHost::Show(*w, windowParent);
        w->SetData(nativeAd);
    }
    float now = Now();
    // The show uses the advert up. With minSwithDur at 30 and a show at 100, the next request is
    // due at 110 and OnUpdate replaces the advert after 130 at the earliest.
    loadstate = 0;
    playTimer = now + minSwithDur;
    loadTimer = now + 10;  // the next advert is requested 10 s after the show
}

void ADNative_ADMOB::HandleCustomNativeAdLoaded(
    std::shared_ptr<platform::AdMobCustomNativeTemplateAd> ad) {
    // A pending show is picked up by the update, on the main thread.
    nativeAd = std::move(ad);
    loadstate = 2;
}

void ADNative_ADMOB::HandleNativeAdFailedToLoad() {
    LoadFailed(10);
}

void ADNative_ADMOB::Close() {
    if (auto* w = window.get()) NativeWindowHost::Hide(*w);
    // Also ends a waiting replacement; an advert already loaded is kept for the next Play.
    playstate = 0;
}

ADMOBlNativeWindow* ADNative_ADMOB::shownWindow() const {
    auto* w = window.get();
    return w && NativeWindowHost::IsShown(*w) ? w : nullptr;
}

void ADNative_ADMOB::OnUnLoad() {
    ReleaseEntry(mgr.m_config->NativeInfo, adUnitId);
    if (adLoader) {
        // Removed by token, so that a load finishing later no longer reaches this unit.
        adLoader->OnCustomNativeTemplateAdLoaded.Remove(loadedToken_);
        adLoader->OnAdFailedToLoad.Remove(failedToken_);
    }
    NativeWindowHost::Destroy(window.get());
}

}  // namespace LumBasic::AD
