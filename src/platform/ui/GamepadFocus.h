#pragma once
// A gamepad drives the menus: the D-pad (and the left stick, while nothing steers with
// it) moves a visible focus frame between the buttons a person could tap now (those on
// top at their centre, so a popup's buttons and not the hall's beneath it), and A presses
// the focused one through the same pointer path as a tap. The first move focuses the
// button nearest the top left.
#include <string>

#include "platform/core/Math.h"

namespace platform {

class GameObject;

class GamepadFocus {
public:
    // A gamepad button went down ("dpup", "dpdown", "dpleft", "dpright", "a").
    static void Button(const std::string& button);
    // The left stick moved ("LeftX", "LeftY"; -1..1, y up): a push past half way moves once.
    static void Axis(const std::string& axis, float value);
    // Whether something steers with the left stick now (then it moves no focus).
    static void SetStickSteers(bool steers);

    // The focused button; nullptr when none.
    static GameObject* focused();
    // Moves the focus one step in a direction (x, y of -1, 0 or 1; y up). False when no
    // button lies that way.
    static bool Move(Vec2 direction);
    // Presses the focused button as a tap would; false when none is focused.
    static bool Press();
    static void Reset();
};

}  // namespace platform
