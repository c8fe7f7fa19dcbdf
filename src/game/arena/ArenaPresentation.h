#pragma once
// Hooks the match's effects, sounds, animations, tweens and haptics into its outlets.

namespace Korvo::Rondafel {

class BallGameManage;

struct ArenaPresentation {
    // Fills the hub's presentation outlets, which reach the hub's managers.
    static void Install(BallGameManage& hub);
};

}  // namespace Korvo::Rondafel
