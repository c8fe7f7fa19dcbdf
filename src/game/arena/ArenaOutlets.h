#pragma once
// The one place where the match reaches the parts of the game that other subsystems bring:
// presentation (effects, sounds, animations, haptics), the in-match HUD, usage statistics,
// analytics events and the windows around a match. Each outlet is a callback that the
// subsystem installs when it starts; an empty outlet is skipped, so a match plays whole
// without any of them (the headless bot matches rely on that). The hub owns them
// (BallGameManage::outlets): they go with the module that installed them.
#include <array>
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Korvo::Rondafel {

class BallInput;

struct ArenaOutlets {
    // Presentation: an effect template (BallConst::Effect...) at a world position, a sound
    // clip by name, a character animation state, the hit animation by striker angle, the
    // shrink (false) or expand (true) animation toward a scale, a selection haptic pulse.
    std::function<void(const char* effect, platform::Vec3 position)> playEffect;
    // The dash effect attached to a ball, shown or hidden.
    std::function<void(BallInput& ball, bool show)> showQuickness;
    std::function<void(const char* clip)> playSound;
    std::function<void(BallInput& ball, const char* state)> playPersonAnim;
    std::function<void(BallInput& ball, platform::Vec3 contact, float strikerAngle)> playHitAnim;
    std::function<void(platform::Transform& target, float scale, bool expand)> scaleAnim;
    std::function<void()> hapticSelection;
    // The match's sounds stopped (the player leaves the match).
    std::function<void()> stopMatchSounds;
    // The background music: the hall's tune started, or the music stopped.
    std::function<void()> playHallBgm;
    std::function<void()> stopBgm;

    // In-match HUD.
    std::function<void()> UpdateRanling;
    std::function<void(int killNum)> PlayKillUiAnim;
    std::function<void(const std::string& dead, const std::string& killer)> UpdataKillText;
    std::function<void(int chairID, const std::string& name)> createNameLabel;
    std::function<void(int chairID, platform::Vec3 anchor)> placeNameLabel;
    std::function<void(int chairID)> hideNameLabel;

    // Statistics and analytics.
    std::function<void(int buttonId)> sendButtonClick;
    // The GamePublicDraw record's Params1 ... Params6.
    std::function<void(const std::array<std::string, 6>& params)> sendGamePublicDraw;
    std::function<void(const std::string& name)> sendEvent;
    // The GameBuyGoods record of a shop purchase.
    std::function<void(int parentType, int type1, int type2, int num, int costValue)>
        sendGameBuyGoods;

    // Windows: the HUD and attribute window opened by the match set-up, the hall closed by
    // it, the finish screen (single instance) that pays the gold and ends the match.
    std::function<void()> openMatchWindows;
    std::function<void()> closeHall;
    std::function<void()> openFinish;

    // Every outlet empty: what a caller without a hub reaches.
    static const ArenaOutlets& None() {
        static const ArenaOutlets none;
        return none;
    }
};

}  // namespace Korvo::Rondafel
