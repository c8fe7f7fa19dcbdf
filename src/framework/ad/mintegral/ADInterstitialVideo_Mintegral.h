/*
 * Supplies the interstitial video policy for the shared unit template, and the concrete unit class
 * built from the two. The template reaches the SDK through the policy's static functions, so the
 * unit class adds only a public constructor.
 */
#pragma once
#include <array>
#include <functional>

#include "framework/ad/mintegral/MintegralInterstitialUnit.h"

namespace LumBasic::AD {

class ADMgr_Mintegral;

// The SDK's interstitial video calls and events.
struct InterstitialVideoCalls {
    using Manager = ADMgr_Mintegral;
    using Subscription = std::array<int, 5>;
    static void Request(const std::string& unitId);
    static void Show(const std::string& unitId);
    // The tokens come back in parameter order, loaded first and dismissed last, and Unsubscribe
    // relies on that order.
    static Subscription Subscribe(std::function<void()> loaded, std::function<void()> failed,
                                  std::function<void()> shown, std::function<void()> shownFailed,
                                  std::function<void()> dismissed);
    static void Unsubscribe(const Subscription& tokens);
    static void Release(ADMgr_Mintegral& mgr, const std::string& unitId);
};

class ADInterstitialVideo_Mintegral
    : public MintegralInterstitialUnit<ADInterstitialVideo, InterstitialVideoCalls> {
public:
    ADInterstitialVideo_Mintegral(ADMgr_Mintegral& mgr, std::string adUnitId)
        : MintegralInterstitialUnit(mgr, std::move(adUnitId)) {}
};

}  // namespace LumBasic::AD
