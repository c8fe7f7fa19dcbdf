#pragma once
// Lists the bonuses the player's ball carries in this match: the skins' own plus any boost
// just bought, one slot per bonus that is not zero.
#include <string>
#include <vector>

#include "framework/ui/UIBase.h"
#include "game/screens/HubWindow.h"

namespace platform {
class Image;
class Sprite;
}  // namespace platform

namespace Korvo::Rondafel {

class UIAttributeShow : public LumBasic::UI::UIBase, public HubWindow {
public:
    platform::Sprite* goldSprite = nullptr;
    platform::Sprite* forceSprite = nullptr;
    platform::Sprite* speedSprite = nullptr;
    platform::Sprite* stabilizatSprite = nullptr;
    // Four slots, inactive in the template; each holds an icon image and a text.
    std::vector<platform::Image*> images;

    void Deserialize(const platform::Fields& f) override;
    void Start() override;
    void SetImage(int index, platform::Sprite* sprite, const std::string& addditionAttribute);
};

}  // namespace Korvo::Rondafel
