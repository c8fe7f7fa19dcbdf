#pragma once
// The AdMob network: reads "ADMOBConfig_Android", initialises the SDK, makes rewarded,
// interstitial, banner and native units. AdMob has no interstitial videos or app walls.
#include <map>
#include <optional>

#include "framework/ad/ADMgr.h"
#include "framework/ad/admob/ADMOBConfig.h"

namespace LumBasic::AD {

class ADMgr_ADMOB : public ADMgr {
public:
    static constexpr const char* ConfigPath = "ADMOBConfig";

    void OnInit() override;
    const char* NetworkName() const override { return "admob"; }
    ADType GetADType(const std::string& id) override;

    // Growing wait after `n` failed loads in a row (rewarded video and interstitial).
    static float RetryDelay(int n);

    std::optional<ADMOBConfig> m_config;

protected:
    std::unique_ptr<ADRewardedVideo> OnCreatRewardedVideo(const std::string& id) override;
    std::unique_ptr<ADInterstitialVideo> OnCreatInterstitialVideo(const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<ADInterstitial> OnCreatInterstitial(const std::string& id) override;
    std::unique_ptr<ADAppWall> OnCreatAppWall(const std::string&) override { return nullptr; }
    std::unique_ptr<ADNative> OnCreatNative(const std::string& id) override;
    std::unique_ptr<ADBanner> OnCreatBanner(const std::string& id) override;

private:
    std::optional<std::map<std::string, ADType>> TypeDic;
};

}  // namespace LumBasic::AD
