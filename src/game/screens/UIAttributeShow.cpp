/*
 * Shows the additions stored in the player's BallDataSystem, packed into the first slots without
 * gaps. Start reads them a single time, so a value changed later does not appear, and boosts must
 * be applied before this window starts. SetImage fills and reveals one slot, and slots it is not
 * called for keep their template state.
 */
#include "game/screens/UIAttributeShow.h"

#include <fmt/format.h>
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/screens/ScreenUtil.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIAttributeShow);

void UIAttributeShow::Deserialize(const platform::Fields& f) {
    goldSprite = LoadSprite(f, "goldSprite");
    forceSprite = LoadSprite(f, "forceSprite");
    speedSprite = LoadSprite(f, "speedSprite");
    stabilizatSprite = LoadSprite(f, "stabilizatSprite");
    images = f.Components<platform::Image>("images");
}

void UIAttributeShow::Start() {
    BallGameManage* m = hub();
    BallInput* self = m ? m->selfBallInput.get() : nullptr;
    if (!self || !self->dataSystem) return;
    const BallDataSystem& d = *self->dataSystem;
    int slot = 0;
    // The slot number advances only for a value that is not zero. With gold 0, force 20, speed 0
    // and stability 5, slot 0 shows +20 and slot 1 shows +5.
    auto add = [&](int value, platform::Sprite* sprite, const std::string& text) {
        if (value != 0) SetImage(slot++, sprite, text);
    };
    add(d.skinGoldAddition, goldSprite, fmt::format("+{}%", d.skinGoldAddition));
    add(d.skinForceAddition, forceSprite, fmt::format("+{}", d.skinForceAddition));
    add(d.skinSpeedAddition, speedSprite, fmt::format("+{}", d.skinSpeedAddition));
    add(d.skinStabilizationAddition, stabilizatSprite,
        fmt::format("+{}", d.skinStabilizationAddition));
}

void UIAttributeShow::SetImage(int index, platform::Sprite* sprite,
                               const std::string& addditionAttribute) {
    // A bonus beyond the configured slots, or one whose slot is unset, is dropped silently.
    if (index < 0 || index >= static_cast<int>(images.size()) || !images[index]) return;
    platform::GameObject* slot = images[index]->gameObject();
    // The slot's second image is the icon.
    auto pictures = slot->GetComponentsInChildren<platform::Image>(true);
    if (pictures.size() > 1) pictures[1]->set_sprite(sprite);
    if (auto* text = slot->GetComponentInChildren<platform::Text>(true))
        text->set_text(addditionAttribute);
    // Revealed last, once icon and text are in place, so the template's placeholders do not show.
    slot->SetActive(true);
}

}  // namespace Korvo::Rondafel
