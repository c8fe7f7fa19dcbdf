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

}  // namespace LumBasic::AD
