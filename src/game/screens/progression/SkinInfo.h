#pragma once
// One entry of the skin shop: the icon, the state button (use, price, video goal, trial
// caption) or the selection tick, and the skin's skill badge. Clicking an owned entry
// selects it; clicking a price entry buys it when the balance covers the price.
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/ShopInfoLevel.h"
#include "game/screens/progression/SkinButtonEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace platform

namespace Korvo::Rondafel {

class ShopInfo;
class SkinInterfaceManage;

class SkinInfo : public platform::Component {
public:
    platform::Ref<platform::Image> image;
    platform::Ref<platform::Image> shadowImage;
    platform::Ref<platform::Image> tickImage;
    platform::Ref<platform::GameObject> useButton, goldButton, videoButton, tryButton;
    platform::Ref<platform::Button> skinButton;
    platform::Ref<platform::GameObject> skillObj;
    // Badge icons: 0 gold bonus, 1 force, 2 speed, 3 stability.
    std::vector<platform::Ref<platform::Sprite>> skillSprites;
    platform::Ref<platform::Image> skillImage;
    platform::Ref<platform::Text> skillText;
    ShopInfo* shopInfo = nullptr;
    SkinButtonEnum skinButtonEnum = SkinButtonEnum::Now;
    SkinInterfaceManage* skinInterfaceManage = nullptr;

    void Start() override;
    void Deserialize(const platform::Fields& fields) override;

    void Init(SkinButtonEnum state, SkinInterfaceManage* manage, int gold, int videoNumber,
              const std::string& trtText, ShopInfo* shopInfo);
    // Shows the first non-zero bonus of force, gold, speed, stability; none hides the badge.
    void InitSkill();
    void OnSkinButton();
    // The purchase record and the analytics event of the skin just bought.
    void SendButtonMessage();
    // 1-based level and place of the first skin whose sprite name is `spriteName`; both
    // stay 0 when no level holds it.
    static void GetLevelIDofSortID(const std::vector<ShopInfoLevel>& levels,
                                   std::string_view spriteName, int& levelID, int& sortID);

    struct Skill {
        int icon = -1;  // -1: no bonus
        std::string text;
    };
    static Skill SkillOf(const ShopInfo& skin);

private:
    // The sprite name the icon shows: the skin's identity.
    std::string IconName() const;
    // The state an entry goes back to when another one is selected.
    static SkinButtonEnum NormalState(const ShopInfo& skin, SkinButtonEnum current);
    void Reinit();
};

}  // namespace Korvo::Rondafel
