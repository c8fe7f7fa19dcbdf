#pragma once
// The Mintegral network: reads "MintegralConfig_Android", initialises the SDK, registers
// every configured unit with it, and makes rewarded-video, interstitial-video,
// interstitial, app-wall and native units. Mintegral has no banners.
#include <map>
#include <optional>

#include "framework/ad/ADMgr.h"
#include "framework/ad/mintegral/MintegralConfig.h"

namespace LumBasic::AD {

class ADMgr_Mintegral : public ADMgr {
public:
    static constexpr const char* ConfigPath = "MintegralConfig";

    void OnInit() override;
    const char* NetworkName() const override { return "mintegral"; }
    ADType GetADType(const std::string& id) override;

    std::optional<MintegralConfig> m_config;

protected:
    std::unique_ptr<ADRewardedVideo> OnCreatRewardedVideo(const std::string& id) override;
    std::unique_ptr<ADInterstitialVideo> OnCreatInterstitialVideo(const std::string& id) override;
    std::unique_ptr<ADInterstitial> OnCreatInterstitial(const std::string& id) override;
    std::unique_ptr<ADAppWall> OnCreatAppWall(const std::string& id) override;
    std::unique_ptr<ADNative> OnCreatNative(const std::string& id) override;
    std::unique_ptr<ADBanner> OnCreatBanner(const std::string&) override { return nullptr; }

private:
    void InitAllAds();
    std::optional<std::map<std::string, ADType>> TypeDic;
};

}  // namespace LumBasic::AD
