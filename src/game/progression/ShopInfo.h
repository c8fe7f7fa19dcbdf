#pragma once
// One skin of the catalogue. Skins are referred to by pointer into the catalogue of the
// match data: the same skin, not an equal one, which is why a ShopInfo cannot be copied.
#include <string>
#include <string_view>

namespace platform {
class Fields;
}

namespace Korvo::Rondafel {

class ShopInfo {
public:
    enum class BuyEnum { Free = 0, Gold = 1, Video = 2, Try = 3 };

    ShopInfo() = default;
    ShopInfo(const ShopInfo&) = delete;
    ShopInfo& operator=(const ShopInfo&) = delete;
    ShopInfo(ShopInfo&&) = default;
    ShopInfo& operator=(ShopInfo&&) = default;

    BuyEnum buyEnum = BuyEnum::Free;
    // Asset path of the icon sprite; its asset name (the last part) is the skin's identity
    // in the save data.
    std::string sprite;
    // Asset path of the model template shown in previews and mounted on the ball.
    std::string obj;
    // What the player calls it ("Panda"); the sprite's asset name when none is authored.
    std::string name;
    int gold = 0;
    int videoNumber = 0;
    std::string tryText;
    int skinGoldAddition = 0;
    int skinForceAddition = 0;
    int skinSpeedAddition = 0;
    int skinStabilizationAddition = 0;

    // The sprite's asset name: "hashiqi" for "Games/Rondafel/Sprites/Skins/hashiqi".
    std::string_view spriteName() const;
    std::string displayName() const { return name.empty() ? std::string(spriteName()) : name; }
    // The one bonus the shop's badge shows: the first the skin gives of force, gold, speed
    // and stability. `kind` is the badge's icon (0 gold, 1 force, 2 speed, 3 stability),
    // -1 when the skin gives none.
    struct Bonus {
        int kind = -1;
        int amount = 0;
    };
    Bonus FirstBonus() const;
    // That bonus in words ("+5 force", "+20% gold"); empty without one.
    std::string BonusText() const;
    // 1-based index of the level of the catalogue that holds this very skin, set when the
    // catalogue is read; 0 for a skin of no catalogue.
    int level() const { return _level; }

    void Deserialize(const platform::Fields& fields);

private:
    friend class SkinCatalogue;
    int _level = 0;
};

}  // namespace Korvo::Rondafel
