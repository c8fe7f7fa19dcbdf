/*
 * Derives a skin's save name and its badge bonus from the catalogue fields that Deserialize fills
 * in.
 */
#include "game/progression/ShopInfo.h"

#include "platform/core/Fields.h"

namespace Korvo::Rondafel {

std::string_view ShopInfo::spriteName() const {
    // The view points into `sprite`, so it must not outlive the skin or a change of that string.
    std::string_view s = sprite;
    auto slash = s.rfind('/');
    return slash == std::string_view::npos ? s : s.substr(slash + 1);
}

ShopInfo::Bonus ShopInfo::FirstBonus() const {
    // Force is tested before gold although its kind number is higher: force 5 with gold 20 gives
    // {1, 5}, shown as "+5 force".
    if (skinForceAddition != 0) return {1, skinForceAddition};
    if (skinGoldAddition != 0) return {0, skinGoldAddition};
    if (skinSpeedAddition != 0) return {2, skinSpeedAddition};
    if (skinStabilizationAddition != 0) return {3, skinStabilizationAddition};
    return {};
}

std::string ShopInfo::BonusText() const {
    // Indexed by Bonus::kind, so the order must follow the kind numbers, not the order of tests in
    // FirstBonus.
    static constexpr const char* kWhat[] = {"% gold", " force", " speed", " stability"};
    const Bonus bonus = FirstBonus();
    if (bonus.kind < 0) return {};
    // Built by append: GCC 12's optimizer warns falsely (-Wrestrict) on "..." + string.
    return std::string("+").append(std::to_string(bonus.amount)).append(kWhat[bonus.kind]);
}

void ShopInfo::Deserialize(const platform::Fields& f) {
    f.Get("buyEnum", buyEnum);
    f.Get("sprite", sprite);
    f.Get("obj", obj);
    f.Get("name", name);
    f.Get("gold", gold);
    f.Get("videoNumber", videoNumber);
    f.Get("tryText", tryText);
    f.Get("skinGoldAddition", skinGoldAddition);
    f.Get("skinForceAddition", skinForceAddition);
    f.Get("skinSpeedAddition", skinSpeedAddition);
    f.Get("skinStabilizationAddition", skinStabilizationAddition);
}

}  // namespace Korvo::Rondafel
