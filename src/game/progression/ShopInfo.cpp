#include "game/progression/ShopInfo.h"

#include "game/arena/BallData.h"
#include "game/arena/BallGameManage.h"
#include "game/progression/ShopInfoLevel.h"
#include "platform/core/Fields.h"

namespace Korvo::Rondafel {

std::string_view ShopInfo::spriteName() const {
    std::string_view s = sprite;
    auto slash = s.rfind('/');
    return slash == std::string_view::npos ? s : s.substr(slash + 1);
}

int ShopInfo::level() {
    if (_level != 0) return _level;
    BallGameManage* manage = FindBallGameManage();
    BallData* data = manage ? manage->ballData() : nullptr;
    if (!data) return 0;
    _level = GetLevel(data->PersonShopInfos, data->CarShopInfos, data->TailShopInfos, this);
    return _level;
}

int ShopInfo::GetLevel(const std::vector<ShopInfoLevel>& person,
                       const std::vector<ShopInfoLevel>& car,
                       const std::vector<ShopInfoLevel>& tail, const ShopInfo* skin) {
    for (const auto* catalogue : {&person, &car, &tail})
        for (size_t level = 0; level < catalogue->size(); ++level)
            for (const ShopInfo& s : (*catalogue)[level].shopInfos)
                if (&s == skin) return static_cast<int>(level) + 1;
    return 0;
}

ShopInfo::Bonus ShopInfo::FirstBonus() const {
    if (skinForceAddition != 0) return {1, skinForceAddition};
    if (skinGoldAddition != 0) return {0, skinGoldAddition};
    if (skinSpeedAddition != 0) return {2, skinSpeedAddition};
    if (skinStabilizationAddition != 0) return {3, skinStabilizationAddition};
    return {};
}

std::string ShopInfo::BonusText() const {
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
