#include "game/arena/BallData.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/assets/RecordRegistry.h"
#include "platform/core/Fields.h"

namespace Korvo::Rondafel {

PLATFORM_RECORD(BallData);

namespace {

// A catalogue: [{"shopInfos": [skin, ...]}, ...], level 1 first.
void ReadCatalogue(const platform::Fields& f, const char* key, std::vector<ShopInfoLevel>& out) {
    if (!f.Has(key)) return;
    const nlohmann::json& levels = f.json()[key];
    if (!levels.is_array()) {
        f.ReportType(key, levels);
        return;
    }
    std::vector<ShopInfoLevel> catalogue(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& level = levels[i];
        const nlohmann::json* skins =
            level.is_object() && level.contains("shopInfos") ? &level["shopInfos"] : nullptr;
        if (!skins || !skins->is_array()) {
            f.ReportType(key, level);
            return;
        }
        for (const nlohmann::json& skin : *skins) {
            ShopInfo info;
            info.Deserialize(platform::Fields(skin, f.file()));
            catalogue[i].shopInfos.push_back(std::move(info));
        }
    }
    out = std::move(catalogue);
}

// The save data relies on what the code cannot check elsewhere: unique sprite names, a
// first level to seed the first launch from, known price kinds.
void CheckCatalogues(const platform::Fields& f, const BallData& d) {
    std::unordered_set<std::string_view> names;
    const std::pair<const char*, const std::vector<ShopInfoLevel>*> catalogues[] = {
        {"PersonShopInfos", &d.PersonShopInfos},
        {"CarShopInfos", &d.CarShopInfos},
        {"TailShopInfos", &d.TailShopInfos}};
    for (auto& [key, levels] : catalogues) {
        if (levels->empty() || levels->front().shopInfos.empty())
            f.Report(std::string(key) + ": the first level holds no skin");
        for (const ShopInfoLevel& level : *levels)
            for (const ShopInfo& skin : level.shopInfos) {
                if (skin.spriteName().empty())
                    f.Report(std::string(key) + ": a skin without a sprite");
                else if (!names.insert(skin.spriteName()).second)
                    f.Report(std::string(key) + ": the sprite name \"" +
                             std::string(skin.spriteName()) + "\" is used twice");
                if (skin.buyEnum < ShopInfo::BuyEnum::Free || skin.buyEnum > ShopInfo::BuyEnum::Try)
                    f.Report(std::string(key) + ": \"" + std::string(skin.spriteName()) +
                             "\" has an unknown buyEnum");
            }
    }
}

}  // namespace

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

    CheckCatalogues(f, *this);
    if (killRiseScale > 0) {
        size_t steps = static_cast<size_t>(std::floor((ballMaxScale - 1) / killRiseScale)) + 1;
        if (disparityForce.size() < steps)
            f.Report("disparityForce holds " + std::to_string(disparityForce.size()) +
                     " entries; the ball sizes need " + std::to_string(steps));
    }
    if (rankingGold.size() < static_cast<size_t>(chairsNumber))
        f.Report("rankingGold holds fewer entries than chairsNumber");
}

}  // namespace Korvo::Rondafel
