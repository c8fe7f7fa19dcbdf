#pragma once
#include <optional>

#include "framework/ad/ADLoadCycle.h"
#include "framework/ad/mintegral/MintegralCampaign.h"
#include "platform/core/Object.h"

namespace LumBasic::AD {

class ADMgr_Mintegral;
class MintegralNativeWindow;

// A Mintegral native advert drawn in the unit's own window; each impression the SDK logs
// reports one Success (the SDK's events are global: every native unit hears every one).
class ADNative_Mintegral : public ADNative, private ADLoadCycle {
public:
    ADNative_Mintegral(ADMgr_Mintegral& mgr, std::string adUnitId, std::string fbId);

    bool CanPlay() const override { return loadstate == 2; }
    std::string Id() const override { return adUnitId; }
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnLoad() override;
    void Play() override;
    void Close() override;

    MintegralNativeWindow* shownWindow() const;

private:
    void LoadAd();
    void ShowAd();
    void onNativeLoadedEvent(const std::string& campaignList);
    void onNativeFailedEvent();
    void onNativeLoggingImpressionEvent();

    ADMgr_Mintegral& mgr;
    std::string adUnitId;
    std::string fbId;
    std::optional<MintegralCampaign> campaign;
    // The index of the campaign whose view is registered now. A load replaces `campaign`
    // before the show, so the view to release is remembered apart.
    std::optional<std::string> drawnIndex_;
    platform::Ref<MintegralNativeWindow> window;
    int tokens_[3] = {};
};

}  // namespace LumBasic::AD
