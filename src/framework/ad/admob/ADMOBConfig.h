#pragma once
// The AdMob unit list, the resource "ADMOBConfig_Android" (a JSON object whose keys are
// the field names below).
#include <optional>
#include <string>
#include <vector>

namespace LumBasic::AD {

struct ADMOBConfig {
    struct ADStruct {
        std::string adUnitId;
        bool used = false;  // a live unit was made from this entry
    };
    struct BannerStruct : ADStruct {
        bool isTop = false;
    };
    struct NativeStruct : ADStruct {
        std::string templateId;
    };

    std::string AppID;
    std::optional<std::vector<ADStruct>> RewardedVideoInfo;
    std::optional<std::vector<ADStruct>> InterstitialInfo;
    std::optional<std::vector<BannerStruct>> BannerInfo;
    std::optional<std::vector<NativeStruct>> NativeInfo;

    // The resource of that name; none (logged) when it is missing or not a JSON object.
    static std::optional<ADMOBConfig> Load(const std::string& resource);
};

}  // namespace LumBasic::AD
