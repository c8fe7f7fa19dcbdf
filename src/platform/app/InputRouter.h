#pragma once
// Every input the application receives passes through here, from the window's events and
// from the input script alike: pointers (the mouse is pointer -1, touches 0 and up),
// keys by name ("W", "Left", "Space", "Return", "Escape": the phone's back key, as is a
// gamepad's B),
// typed text, and gamepad axes. The UI's event system gets the pointers, keys and text;
// held keys and axes are kept for whoever polls them. A recorded run notes each input
// here; a replay feeds its own and drops the live ones.
#include <string>

#include "platform/core/Math.h"

namespace platform {

class InputRouter {
public:
    static constexpr int kMouse = -1;
    // Screen pixels from the lower-left corner.
    static void PointerDown(int id, Vec2 screen);
    static void PointerMove(int id, Vec2 screen);
    static void PointerUp(int id, Vec2 screen);
    static void KeyDown(const std::string& name);
    static void KeyUp(const std::string& name);
    static void Text(const std::string& utf8);
    // "LeftX", "LeftY" (-1..1, y up), ...
    static void GamepadAxis(const std::string& axis, float value);
    static void GamepadButton(const std::string& button, bool down);

    static bool GetKey(const std::string& name);
    static float GetGamepadAxis(const std::string& axis);
    static bool GetGamepadButton(const std::string& button);
    // Forgets held keys and axes and lets go of pressed pointers (focus lost: nothing
    // stays pressed).
    static void ReleaseAll();
};

}  // namespace platform
