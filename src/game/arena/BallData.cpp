/*
 * Loads the tuning record field by field, then checks that its lists are long enough for the
 * values that index them. The checks come last because they compare fields with each other. A
 * short list is only reported; the loaded values stay as they are.
 */
#include "game/arena/BallData.h"

#include <cmath>

#include "platform/assets/RecordRegistry.h"
#include "platform/core/Fields.h"

namespace Korvo::Rondafel {

PLATFORM_RECORD(BallData);

void BallData::Deserialize(const platform::Fields& f) {
    f.Get("ballMaxScale", ballMaxScale);
    f.Get("killRiseScale", killRiseScale);
    f.Get("adLatencyTime", adLatencyTime);
    f.Get("moveSpeed", moveSpeed);
    f.Get("chairsNumber", chairsNumber);
    f.Get("isLockMap", isLockMap);
    f.Get("_map", _map);
    f.Get("player_Force", player_Force);
    f.Get("angle_0_10_Force", angle_0_10_Force);
    f.Get("angle_10_30_Force", angle_10_30_Force);
    f.Get("angle_30_60_Force", angle_30_60_Force);
    f.Get("angle_60_90_Force", angle_60_90_Force);
    f.Get("angle_90_140_Force", angle_90_140_Force);
    f.Get("angle_140_180_Force", angle_140_180_Force);
    f.Get("angle_Excess_Force", angle_Excess_Force);
    f.Get("gravity", gravity);
    f.Get("disparityForce", disparityForce);
    ReadCatalogue(f, "PersonShopInfos", PersonShopInfos);
    ReadCatalogue(f, "CarShopInfos", CarShopInfos);
    ReadCatalogue(f, "TailShopInfos", TailShopInfos);
    f.Get("killGold", killGold);
    f.Get("rankingGold", rankingGold);

    // Runs after the three ReadCatalogue calls, so that the catalogues are filled when they are
    // checked.
    CheckCatalogues(f);
    // A growth step of zero would divide by zero below, so the size check is skipped then.
    if (killRiseScale > 0) {
        // Counts the sizes from 1 up to the maximum, both the start and each full step: with 1.63
        // and 0.06, 0.63 / 0.06 is 10.5, floored to 10, plus the starting size makes 11 entries.
        size_t steps = static_cast<size_t>(std::floor((ballMaxScale - 1) / killRiseScale)) + 1;
        if (disparityForce.size() < steps)
            f.Report("disparityForce holds " + std::to_string(disparityForce.size()) +
                     " entries; the ball sizes need " + std::to_string(steps));
    }
    if (rankingGold.size() < static_cast<size_t>(chairsNumber))
        f.Report("rankingGold holds fewer entries than chairsNumber");
}

}  // namespace Korvo::Rondafel
