/*
 * Joins an advert base class to the load cycle and reaches the SDK through the static functions of
 * Calls. OnLoad starts the cycle and subscribes, OnUpdate drives requests and waiting shows, and
 * the event handlers report back to the cycle. OnUnLoad ends the subscription with the tokens
 * OnLoad stored, so the two belong in a pair.
 */
#pragma once
// The Mintegral interstitial video and interstitial units behave alike and differ only in
// the SDK calls and events they use (`Calls`): a load failure retries after 3 s, the
// dismissed event reports Success.
#include <string>

#include "framework/ad/ADLoadCycle.h"

namespace LumBasic::AD {

// Calls must provide the types Manager and Subscription and the functions Request, Show,
// Subscribe, Unsubscribe and Release.
template <typename Base, typename Calls>
class MintegralInterstitialUnit : public Base, private ADLoadCycle {
public:
    bool CanPlay() const override { return loadstate == 2; }
    std::string Id() const override { return adUnitId; }
    void OnLoad() override {
        StartLoading();
        // Members of Base need this-> because Base depends on a template parameter and plain names
        // are not looked up in it. ADLoadCycle does not depend on one, so StartLoading needs no
        // prefix.
        subscription_ = Calls::Subscribe(this->Guard([this](auto&&...) { onLoadedEvent(); }),
                                         this->Guard([this](auto&&...) { onFailedEvent(); }),
                                         this->Guard([this](auto&&...) { onShownEvent(); }),
                                         this->Guard([this](auto&&...) { onShownFailedEvent(); }),
                                         this->Guard([this](auto&&...) { onDismissedEvent(); }));
    }
    void OnUpdate() override {
        UpdateLoading([this] { Calls::Request(adUnitId); });
        UpdatePendingShow(*this);
    }
    void OnUnLoad() override {
        Calls::Release(mgr, adUnitId);
        Calls::Unsubscribe(subscription_);
    }
    void Play() override {
        RequestShow(CanPlay(), this->PlayTimeOut, [this] { Calls::Show(adUnitId); });
    }

protected:
    // Protected, so a unit is made only through a derived class such as
    // ADInterstitialVideo_Mintegral.
    MintegralInterstitialUnit(typename Calls::Manager& m, std::string id)
        : mgr(m), adUnitId(std::move(id)) {}

private:
    void onLoadedEvent() {
        Loaded([this] { Play(); });
    }
    void onFailedEvent() { LoadFailed(3); }
    void onShownEvent() { ShowStarted(); }
    void onShownFailedEvent() { ShowFailed(*this); }
    void onDismissedEvent() { Closed(*this, ADBase::Result::Success); }

    typename Calls::Manager& mgr;
    std::string adUnitId;
    typename Calls::Subscription subscription_{};
};

}  // namespace LumBasic::AD
