#pragma once
#include <vector>

#include "game/progression/ShopInfo.h"

namespace Korvo::Rondafel {

// The skins of one level of a catalogue; a catalogue is an array of levels, level 1 first.
struct ShopInfoLevel {
    std::vector<ShopInfo> shopInfos;
};

}  // namespace Korvo::Rondafel
