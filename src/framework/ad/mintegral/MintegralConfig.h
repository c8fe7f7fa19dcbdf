#pragma once
// The Mintegral unit list, the resource "MintegralConfig_Android" (a JSON object whose
// keys are the field names below).
#include <optional>
#include <string>
#include <vector>

namespace LumBasic::AD {

struct MintegralConfig {
    struct ADStruct {
        std::string adUnitId;
        bool used = false;  // a live unit was made from this entry
    };
    struct RewardedVideo : ADStruct {
        std::string awardId;
    };
    struct Native : ADStruct {
        std::string fbId;
    };

    std::string AppKey;
    std::string AppID;
    std::optional<std::vector<RewardedVideo>> RewardedVideoInfo;
    std::optional<std::vector<ADStruct>> InterstitialVideoInfo;
    std::optional<std::vector<ADStruct>> InterstitialInfo;
    std::optional<std::vector<ADStruct>> AppWallInfo;
    std::optional<std::vector<Native>> NativeInfo;

    // The resource of that name; none (logged) when it is missing or not a JSON object.
    static std::optional<MintegralConfig> Load(const std::string& resource);
};

}  // namespace LumBasic::AD
