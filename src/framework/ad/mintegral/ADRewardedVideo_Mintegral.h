/*
 * Declares a rewarded video unit that joins the public advert interface to a privately inherited
 * load cycle. The cycle's loadstate decides CanPlay, and the tokens saved by OnLoad are what
 * OnUnLoad needs to detach from the SDK's events.
 */
#pragma once
#include "framework/ad/ADLoadCycle.h"

namespace platform {
// A forward declaration is enough, as the type appears here only by reference.
struct MintegralRewardData;
}

namespace LumBasic::AD {

class ADMgr_Mintegral;

// A Mintegral rewarded video. The SDK's events are global: every rewarded-video unit
// reacts to every rewarded-video event.
class ADRewardedVideo_Mintegral : public ADRewardedVideo, private ADLoadCycle {
public:
    ADRewardedVideo_Mintegral(ADMgr_Mintegral& mgr, std::string adUnitId, std::string rewardId,
                              std::string userId);

    bool CanPlay() const override { return loadstate == 2; }
    std::string Id() const override { return adUnitId; }
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnLoad() override;
    void Play() override;

private:
    void onRewardedVideoLoadedEvent();
    void OnRewardedVideoFailedEvent();
    void onRewardedVideoShownEvent();
    void onRewardedVideoShownFailedEvent();
    void onRewardedVideoClosedEvent(const platform::MintegralRewardData& reward);

    // Held by reference and used again in OnUnLoad.
    ADMgr_Mintegral& mgr;
    std::string adUnitId;
    std::string rewardId;
    std::string userId;
    int tokens_[5] = {};
};

}  // namespace LumBasic::AD
