/*
 * Drives one banner view through loading, showing and timed refreshes. OnLoad creates the view and
 * starts the load cycle; OnUpdate issues the requests, and the SDK events change the states that
 * OnUpdate and Play read. playTimer ends the wait for a load while playstate is 1 and marks the
 * next refresh while it is 2.
 */
#include "framework/ad/admob/ADBanner_ADMOB.h"

#include <limits>

#include "framework/ad/ADUnitList.h"
#include "framework/ad/admob/ADMgr_ADMOB.h"
#include "platform/ads/AdMob.h"

namespace LumBasic::AD {

ADBanner_ADMOB::ADBanner_ADMOB(ADMgr_ADMOB& m, std::string id, bool top)
    : mgr(m), adUnitId(std::move(id)), istop(top) {}

void ADBanner_ADMOB::OnLoad() {
    bannerView = platform::AdMobBannerView::Create(
        adUnitId, platform::AdMobAdSize::SmartBanner,
        istop ? platform::AdMobAdPosition::Top : platform::AdMobAdPosition::Bottom);
    // Hidden before the first load, so that nothing appears until PlayInner shows it.
    bannerView->Hide();
    bannerView->OnAdLoaded.Add(Guard([this] { HandleOnAdLoaded(); }));
    bannerView->OnAdFailedToLoad.Add(
        Guard([this](const std::string&) { HandleOnAdFailedToLoad(); }));
    bannerView->OnAdOpening.Add(Guard([this] { HandleOnAdOpened(); }));
    bannerView->OnAdClosed.Add(Guard([this] { HandleOnAdClosed(); }));
    bannerView->OnAdLeavingApplication.Add(Guard([this] { HandleOnAdLeavingApplication(); }));
    StartLoading();
}

void ADBanner_ADMOB::OnUpdate() {
    UpdateLoading([this] { LoadInner(); });
    float now = Now();
    if (playstate == 2 && now > playTimer) {
        // A refresh is requested while the current banner stays visible.
        loadstate = 0;
        // Keeps this branch from running again during the refresh; PlayInner sets a real time once
        // the new banner is shown.
        playTimer = std::numeric_limits<float>::max();
        loadTimer = now;
    } else if (playstate == 1 && now > playTimer) {
        SendResult(Result::Fail);
        playstate = 0;
    }
}

void ADBanner_ADMOB::Play() {
    RequestShow(CanPlay(), PlayTimeOut, [this] { PlayInner(); });
}

void ADBanner_ADMOB::LoadInner() {
    bannerView->LoadAd(platform::AdMobAdRequest{});
}

void ADBanner_ADMOB::PlayInner() {
    bannerView->Show();
    playTimer = Now() + minSwithDur;
}

void ADBanner_ADMOB::HandleOnAdLoaded() {
    loadstate = 2;
    // A fresh banner loaded while one is shown is shown at once and restarts its time.
    if (playstate == 1 || playstate == 2) {
        // Cleared first, so that Play starts from the idle state.
        playstate = 0;
        Play();
    }
}

void ADBanner_ADMOB::HandleOnAdFailedToLoad() {
    // While a banner is shown, a failed refresh is left to the load time-out.
    if (playstate != 2) LoadFailed(5);
}

void ADBanner_ADMOB::HandleOnAdOpened() {
    SendResult(Result::Success);
}

void ADBanner_ADMOB::Close() {
    bannerView->Hide();
    // Stops both timed branches of OnUpdate. loadstate is left alone, so a loaded banner can be
    // shown again by the next Play.
    playstate = 0;
}

void ADBanner_ADMOB::OnUnLoad() {
    ReleaseEntry(mgr.m_config->BannerInfo, adUnitId);
    bannerView->Destroy();
}

}  // namespace LumBasic::AD
