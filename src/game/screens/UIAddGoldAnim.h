#pragma once
// The gold-collect animation: twenty coins burst from where the gold was won and fly to
// the gold icon of a gold display, which pulses at every arrival; the animation object
// removes itself after the last coin.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Sequence;
class Transform;
}  // namespace platform

namespace Korvo::Rondafel {

class UIBallHall;

class UIAddGoldAnim : public platform::Component {
public:
    // Template path of one coin.
    std::string gold;

    void Deserialize(const platform::Fields& fields) override;
    // The animation created under `parent` at the world position `from`, flying to
    // `target` (the gold icon of a gold display).
    static void Create(platform::GameObject* parent, platform::Vec3 from,
                       platform::GameObject* target);
    // From the middle of the screen (the top window layer's origin) to the hall's gold icon.
    static void FlyToHall(UIBallHall& hall);
    // `birthTran` is this animation's own transform placed where the coins appear.
    void Init(platform::Transform& birthTran, platform::GameObject* uiTargetObj);

    static constexpr int kCoins = 20;
    // The coins scatter 1.5 to 2 units from the start; a unit is 100 layout units of the
    // canvas, as a sprite of 100 pixels per unit measures.
    static constexpr float kUnit = 100;

    // Each coin flies to its scatter point in 0.4 s, then to the target in a random 0.1 to
    // 0.7 s and shrinks away; every arrival pulses the target and plays the gold sound.
    // Returns the flight that lands last.
    static platform::Sequence* PlayUIAddGoldAnim(platform::Transform& t,
                                                 const std::vector<platform::Vec3>& targetPoss,
                                                 platform::Transform& targetTran);
    static void PlayUIGoldScaleAnim(platform::Transform& goldTran);
};

}  // namespace Korvo::Rondafel
