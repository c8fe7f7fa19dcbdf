#pragma once

namespace LumBasic::AD {

// The kind of an ad unit.
enum class ADType {
    None = 0,
    RewardedVideo = 1,
    InterstitialVideo = 2,
    Interstitial = 3,
    AppWall = 4,
    Native = 5,
    Banner = 6
};

// The kind's name in lower camel case ("rewardedVideo", "interstitialVideo", "interstitial",
// "appWall", "native", "banner", "none"): how logs and reports name it.
constexpr const char* ADTypeName(ADType type) {
    switch (type) {
        case ADType::RewardedVideo:
            return "rewardedVideo";
        case ADType::InterstitialVideo:
            return "interstitialVideo";
        case ADType::Interstitial:
            return "interstitial";
        case ADType::AppWall:
            return "appWall";
        case ADType::Native:
            return "native";
        case ADType::Banner:
            return "banner";
        case ADType::None:
            break;
    }
    return "none";
}

}  // namespace LumBasic::AD
