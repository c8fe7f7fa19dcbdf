#pragma once
#include <memory>

#include "framework/ad/ADLoadCycle.h"
#include "platform/core/Object.h"

namespace platform {
class AdMobCustomNativeAdLoader;
class AdMobCustomNativeTemplateAd;
}  // namespace platform

namespace LumBasic::AD {

class ADMgr_ADMOB;
class ADMOBlNativeWindow;

// An AdMob custom-template native advert drawn in the unit's own window. A shown advert
// is replaced by the next loaded one after at least minSwithDur; no Success is reported.
class ADNative_ADMOB : public ADNative, private ADLoadCycle {
public:
    ADNative_ADMOB(ADMgr_ADMOB& mgr, std::string adUnitId, std::string templateId);

    bool CanPlay() const override { return loadstate == 2; }
    std::string Id() const override { return adUnitId; }
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnLoad() override;
    void Play() override;
    void Close() override;

    ADMOBlNativeWindow* shownWindow() const;

private:
    void LoadInner();
    void PlayInner();
    void HandleCustomNativeAdLoaded(std::shared_ptr<platform::AdMobCustomNativeTemplateAd> ad);
    void HandleNativeAdFailedToLoad();

    ADMgr_ADMOB& mgr;
    std::string adUnitId;
    std::string templateId;
    std::shared_ptr<platform::AdMobCustomNativeAdLoader> adLoader;
    std::shared_ptr<platform::AdMobCustomNativeTemplateAd> nativeAd;
    platform::Ref<ADMOBlNativeWindow> window;
    int loadedToken_ = 0;
    int failedToken_ = 0;
};

}  // namespace LumBasic::AD
