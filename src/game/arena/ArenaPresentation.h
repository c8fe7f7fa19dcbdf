#pragma once
// Hooks the match's effects, sounds, animations, tweens and haptics into its outlets.

namespace Korvo::Rondafel {

struct ArenaOutlets;

struct ArenaPresentation {
    // Fills the presentation outlets; each finds the running module's hub when it fires.
    static void Install(ArenaOutlets& out);
};

}  // namespace Korvo::Rondafel
