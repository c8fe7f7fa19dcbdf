#pragma once
#include <string>

#include "framework/ad/ADBase.h"

namespace LumBasic::AD {

class ADMgr_Mintegral;

// A Mintegral app wall: always playable, shown by the SDK, and it never reports a result.
class ADAppWall_Mintegral : public ADAppWall {
public:
    ADAppWall_Mintegral(ADMgr_Mintegral& mgr, std::string adUnitId)
        : mgr(mgr), adUnitId(std::move(adUnitId)) {}

    bool CanPlay() const override { return true; }
    std::string Id() const override { return adUnitId; }
    void OnLoad() override {}
    void OnUpdate() override {}
    void OnUnLoad() override;
    void Play() override;

private:
    ADMgr_Mintegral& mgr;
    std::string adUnitId;
};

}  // namespace LumBasic::AD
