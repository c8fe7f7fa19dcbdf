/*
 * Turns the authored JSON of a skin slot into levels of skins, then checks all three slots
 * together. ReadCatalogue fills one list at a time, and CheckCatalogues reads the finished
 * members, so it belongs after they are all loaded. Problems go to the Fields reporter, not to a
 * return value.
 */
#include "game/progression/SkinCatalogue.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_set>

#include "platform/core/Fields.h"

namespace Korvo::Rondafel {

void SkinCatalogue::ReadCatalogue(const platform::Fields& f, const char* key,
                                  std::vector<ShopInfoLevel>& out) {
    if (!f.Has(key)) return;
    const nlohmann::json& levels = f.json()[key];
    if (!levels.is_array()) {
        f.ReportType(key, levels);
        return;
    }
    // Built aside, so a bad level returns early and leaves `out` untouched even when the levels
    // before it were good.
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
            // Set after Deserialize, so the place in the array decides the level: index 0 is level
            // 1.
            info._level = static_cast<int>(i) + 1;
            catalogue[i].shopInfos.push_back(std::move(info));
        }
    }
    out = std::move(catalogue);
}

void SkinCatalogue::CheckCatalogues(const platform::Fields& f) const {
    // One set serves all three catalogues, so a name shared by a person and a car also counts as
    // used twice. It holds views, so the names must stay alive until the check ends.
    std::unordered_set<std::string_view> names;
    const std::pair<const char*, const std::vector<ShopInfoLevel>*> catalogues[] = {
        {"PersonShopInfos", &PersonShopInfos},
        {"CarShopInfos", &CarShopInfos},
        {"TailShopInfos", &TailShopInfos}};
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
                // Relies on Free and Try being the lowest and highest kinds; one added outside
                // them would be reported as unknown.
                if (skin.buyEnum < ShopInfo::BuyEnum::Free || skin.buyEnum > ShopInfo::BuyEnum::Try)
                    f.Report(std::string(key) + ": \"" + std::string(skin.spriteName()) +
                             "\" has an unknown buyEnum");
            }
    }
}

}  // namespace Korvo::Rondafel
