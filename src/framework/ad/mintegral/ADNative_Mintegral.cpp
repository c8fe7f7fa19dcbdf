#include "framework/ad/mintegral/ADNative_Mintegral.h"

#include "framework/ad/ADUnitList.h"
#include "framework/ad/MSynchronizationContext.h"
#include "framework/ad/NativeWindowHost.h"
#include "framework/ad/mintegral/ADMgr_Mintegral.h"
#include "framework/ad/mintegral/MintegralNativeWindow.h"
#include "platform/ads/Mintegral.h"

namespace LumBasic::AD {

using platform::MintegralSdk;

ADNative_Mintegral::ADNative_Mintegral(ADMgr_Mintegral& m, std::string id, std::string fb)
    : mgr(m), adUnitId(std::move(id)), fbId(std::move(fb)) {}

void ADNative_Mintegral::OnLoad() {
    // Made in the scene active now, like the network's own window: a scene change takes it
    // with it, and the unit then shows without a window.
    window = NativeWindowHost::Create<MintegralNativeWindow>("MintegralNativeWindow", false);
    MintegralSdk::PreRequestNativeAd(adUnitId, fbId, MintegralSdk::NativeCategoryName(),
                                     MintegralSdk::NativeTemplates());
    tokens_[0] = MintegralSdk::events().onNativeLoaded.Add(
        Guard([this](const std::string& list) { onNativeLoadedEvent(list); }));
    tokens_[1] = MintegralSdk::events().onNativeFailed.Add(
        Guard([this](const std::string&) { onNativeFailedEvent(); }));
    tokens_[2] = MintegralSdk::events().onNativeLoggingImpression.Add(
        Guard([this](const std::string&) { onNativeLoggingImpressionEvent(); }));
    StartLoading();
}

void ADNative_Mintegral::OnUpdate() {
    UpdateLoading([this] { LoadAd(); });
    float now = Now();
    if (playstate == 2 && now > playTimer) {
        // The next campaign is shown at once if loaded; otherwise the show waits while
        // the old campaign stays drawn.
        playstate = 0;
        Play();
    } else if (playstate == 1 && now > playTimer) {
        SendResult(Result::Fail);
        playstate = 0;
    }
}

void ADNative_Mintegral::Play() {
    RequestShow(CanPlay(), PlayTimeOut, [this] { ShowAd(); });
}

void ADNative_Mintegral::LoadAd() {
    MintegralSdk::RequestNativeAd(adUnitId);
}

void ADNative_Mintegral::ShowAd() {
    if (!campaign) {
        StartLoading();
        return;
    }
    if (drawnIndex_) MintegralSdk::UnRegisterNativeView(adUnitId, *drawnIndex_);
    if (auto* w = window.get()) {
        NativeWindowHost::Show(*w, windowParent);
        w->SetData(*campaign);
    }
    MintegralSdk::RegisterNativeView(adUnitId, 0, 0, 1, 1, campaign->index);
    drawnIndex_ = campaign->index;
    StartLoading();  // the next campaign is requested at once
    playTimer = Now() + minSwithDur;
}

void ADNative_Mintegral::onNativeLoadedEvent(const std::string& list) {
    auto first = MintegralCampaign::First(list);
    if (!first) {
        LoadFailed(3);
        return;
    }
    campaign = std::move(first);
    loadstate = 2;
    if (playstate == 1) {
        playstate = 0;
        // Showing draws into the window, which is scene work: it is done on the main
        // thread, at the next manager update, not on the SDK's thread.
        MSynchronizationContext::Instance().Post(Guard([this](const std::any&) { Play(); }), {});
    }
}

void ADNative_Mintegral::onNativeFailedEvent() {
    LoadFailed(3);
}
void ADNative_Mintegral::onNativeLoggingImpressionEvent() {
    SendResult(Result::Success);
}

void ADNative_Mintegral::Close() {
    if (drawnIndex_) MintegralSdk::UnRegisterNativeView(adUnitId, *drawnIndex_);
    drawnIndex_.reset();
    if (auto* w = window.get()) NativeWindowHost::Hide(*w);
    playstate = 0;
}

MintegralNativeWindow* ADNative_Mintegral::shownWindow() const {
    auto* w = window.get();
    return w && NativeWindowHost::IsShown(*w) ? w : nullptr;
}

void ADNative_Mintegral::OnUnLoad() {
    ReleaseEntry(mgr.m_config->NativeInfo, adUnitId);
    MintegralSdk::events().onNativeLoaded.Remove(tokens_[0]);
    MintegralSdk::events().onNativeFailed.Remove(tokens_[1]);
    MintegralSdk::events().onNativeLoggingImpression.Remove(tokens_[2]);
    NativeWindowHost::Destroy(window.get());
}

}  // namespace LumBasic::AD
