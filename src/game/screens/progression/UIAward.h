#pragma once
// The gift-box award: mostly gold (500 to 1999), rarely a trail the player does not own
// yet, given for good and selected. Taking it restarts the ten-minute countdown.
#include <vector>

#include "framework/ui/UIBase.h"
#include "game/screens/HubWindow.h"
#include "platform/core/Object.h"

namespace platform {
class Image;
class Button;
class Sprite;
class Transform;
}  // namespace platform

namespace Korvo::Rondafel {

class ShopInfo;
class UIBallHall;

class UIAward : public LumBasic::UI::UIBase, public HubWindow {
public:
    enum class AwardType { Gold = 0, Skin = 1 };

    platform::Ref<platform::GameObject> whiteObj;
    platform::Ref<platform::Transform> tail;
    // The won trail's icon, shown beside its model (a trail draws little while it stands).
    platform::Ref<platform::Image> tailIcon;
    platform::Ref<platform::Sprite> goldSprite;
    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::GameObject> goldObj;
    AwardType awardType = AwardType::Skin;
    int addGoldNum = 0;
    platform::Ref<UIBallHall> uIBallHall;
    ShopInfo* awardSkin = nullptr;

    LumBasic::UI::UIType uiType() const override { return LumBasic::UI::UIType::TopUI; }
    void Deserialize(const platform::Fields& fields) override;

    void Init(bool isWatchAwardVideo);
    void OnCloseBtn();

    // Appends the skins of `newShopInfos` whose level is `level`, in order.
    static void AddLevelTail(std::vector<ShopInfo*>& tempShopInfos, int level,
                             const std::vector<ShopInfo*>& newShopInfos);
    // The trail won by the draw `r` (0 to 100) among the not-owned trails, one of the
    // level's candidates at random; null: the award is gold.
    static ShopInfo* DrawTail(float r, const std::vector<ShopInfo*>& notOwnedTails);

    static constexpr int kGoldMin = 500;
    static constexpr int kGoldMaxExclusive = 2000;
    static constexpr float kResidueMinutes = 10;
    static constexpr int kTrailSortingOrder = 1000;

private:
    void ShowTail(ShopInfo& skin);
};

}  // namespace Korvo::Rondafel
