#pragma once

namespace Korvo::Rondafel {

// The state of a skin entry of the shop.
enum class SkinButtonEnum {
    Now = 0,          // selected: the tick is shown
    UseButton = 1,    // owned: the use button is shown
    GoldButton = 2,   // buyable with gold
    VideoButton = 3,  // a video goal
    TryButton = 4     // trial only
};

}  // namespace Korvo::Rondafel
