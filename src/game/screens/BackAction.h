#pragma once
// What the back key (Escape, a gamepad's B) does in the arena game: it closes the topmost
// popup as its own close button would (the shop, the sign-in calendar, the award, the help
// page, the boost window, the free-trial offer, the hall's gift-box and settings panels, a
// shown advert). With no popup open it does nothing, so nobody leaves the hall or abandons
// a match by accident.
namespace Korvo::Rondafel {

class BackAction {
public:
    // True when something was closed.
    static bool Press();
    // The back key of the running module (platform::BackKey) does Press; Uninstall stops it.
    static void Install();
    static void Uninstall();
};

}  // namespace Korvo::Rondafel
