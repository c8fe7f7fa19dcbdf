#pragma once
// The arena game's authored tuning record: sizes and forces of the balls, the match's gold,
// and (from its base) the skin catalogue by slot and level.
#include <vector>

#include "game/progression/SkinCatalogue.h"

namespace Korvo::Rondafel {

class BallData : public SkinCatalogue {
public:
    float ballMaxScale = 1.63f;
    float killRiseScale = 0.06f;
    float adLatencyTime = 1;
    float moveSpeed = 17.5f;
    int chairsNumber = 0;
    bool isLockMap = false;
    int _map = 0;
    float angle_0_10_Force = 20;
    float angle_10_30_Force = 18;
    float angle_30_60_Force = 16;
    float angle_60_90_Force = 14;
    float angle_90_140_Force = 12;
    float angle_140_180_Force = 10;
    float angle_Excess_Force = 15;
    float gravity = 30;
    std::vector<float> disparityForce;
    int killGold = 0;
    std::vector<int> rankingGold;

    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Rondafel
