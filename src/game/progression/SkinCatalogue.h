#pragma once
// What the save data reads of the authored match data: the skin catalogue by slot and level,
// and the force bonus a fresh save starts with. The match's tuning record (BallData) is one;
// the save data is handed it and never looks up the match.
#include <vector>

#include "game/progression/ShopInfoLevel.h"
#include "platform/assets/Asset.h"

namespace Korvo::Rondafel {

class SkinCatalogue : public platform::DataRecord {
public:
    float player_Force = 10;
    std::vector<ShopInfoLevel> PersonShopInfos;
    std::vector<ShopInfoLevel> CarShopInfos;
    std::vector<ShopInfoLevel> TailShopInfos;

protected:
    // A catalogue field, [{"shopInfos": [skin, ...]}, ...] level 1 first; each skin learns
    // its level. A malformed field is reported and leaves `out` as it was.
    static void ReadCatalogue(const platform::Fields& f, const char* key,
                              std::vector<ShopInfoLevel>& out);
    // What the save data relies on and cannot check elsewhere: unique sprite names, a first
    // level to seed the first launch from, known price kinds.
    void CheckCatalogues(const platform::Fields& f) const;
};

}  // namespace Korvo::Rondafel
