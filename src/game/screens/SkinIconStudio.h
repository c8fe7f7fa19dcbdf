#pragma once
// Photographs a catalogue skin's own model into its shop icon: the game's renderer, the
// arena's light, a three-quarter front view, on a soft radial backdrop of the tier's colour.
// The build bakes every icon with it (rondafel-iconbake), so a picture in the shop is always
// the model the player gets.
//
// Needs a live engine drawing with GL into a screen of kSize x kSize pixels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/progression/SkinSelectEnum.h"

namespace platform {
class AssetGroup;
class GameObject;
class Texture2D;
}  // namespace platform

namespace Korvo::Rondafel {

class BallData;
class ShopInfo;

class SkinIconStudio {
public:
    static constexpr int kSize = 256;

    struct Entry {
        const ShopInfo* skin;
        SkinSelectEnum kind;
        int tier;  // the catalogue level, 1 to 4
    };
    // Every skin of the three catalogues, characters first, levels and skins in order.
    static std::vector<Entry> Catalogue(const BallData& data);

    // `frame` runs one engine frame (its render included).
    SkinIconStudio(platform::AssetGroup& assets, std::function<void()> frame);
    ~SkinIconStudio();
    SkinIconStudio(const SkinIconStudio&) = delete;
    SkinIconStudio& operator=(const SkinIconStudio&) = delete;

    // The icon of one skin; nullptr (logged) when its model cannot be built or nothing drew.
    std::unique_ptr<platform::Texture2D> Render(const Entry& entry);

private:
    platform::GameObject* BuildModel(const Entry& entry, platform::GameObject* stage);

    platform::AssetGroup& assets_;
    std::function<void()> frame_;
    std::vector<std::unique_ptr<platform::Texture2D>> backdrops_;  // one per tier
};

}  // namespace Korvo::Rondafel
